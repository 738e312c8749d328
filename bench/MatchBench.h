#pragma once
// Whole autoplay matches for benchmarks, without drawing: the packaged catalogues and skins, the
// servers a match needs, and every seat played by its game's own autoplay brain (random input
// where the game has none), as `--autoplay` plays it. A match starts the way the mini-game list
// starts it: the scene loads, gets its catalogue record and its start.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "app/scenes/AppDataInit.h"
#include "app/scenes/SceneServices.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/tween/TweenServer.h"
#include "engine/ui/UIServer.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "framework/scenes/SceneParams.h"
#include "framework/updater/Updater.h"
#include "minigames/MiniGameModule.h"
#include "party/BaseMiniGame.h"
#include "party/EndGameChecker.h"
#include "party/MatchServices.h"
#include "party/controls/Autoplay.h"
#include "party/data/MiniGameData.h"
#include "shared/skins/SkinsContent.h"
#include "skins/SkinsController.h"

namespace matchbench {

constexpr float kDt = 1.0f / 60.0f;

// This process's CPU time: steadier than the wall clock on a busy machine.
inline double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct World {
    const GameCatalogues& c = PackagedCatalogues();
    World() {
        const auto dir = std::filesystem::temp_directory_path() / ("cp_bench_match_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::Application::setPersistentDataPath(dir.string());
        engine::PhysicsServer::Install();
        engine::tween::TweenServer::Install();
        engine::ui::UIServer::Install();
        InstallSceneServices();
        Autoplay::enabled = true;
        // The games' own brains, as the game installs them with its modules.
        RegisterMiniGameModules();
        MatchServices::ShowEndGameMenu = [](const MatchServices::Table&) {};
        SkinsController::Instance().Init(c.skins, c.coloredSkins);
        UserDataController::Instance().Init(c.miniGames, c.players, c.resources);
        UserDataController::Instance().SetResource(Constants::RES_USE_BOTS, 0);
        content::skins::InstallPlayerSkins();
    }
};

inline World& TheWorld() {
    static World w;
    return w;
}

// Starts a match of the module `name` for `players` seats on a fresh engine; edit may change the
// catalogue record first. Null when the game has no module or record.
inline BaseMiniGame* StartMatch(const std::string& name, unsigned seed, int players = 4,
                                const std::function<void(MiniGameData&)>& edit = {}) {
    World& w = TheWorld();
    const MiniGameModule* module = FindMiniGameModule(name);
    const MiniGameData* found = w.c.miniGames->Find(name);
    if (!module || !found) return nullptr;
    engine::Engine::Get().Reset();
    engine::Physics::Reset();
    engine::Time::setTimeScale(1.0f);
    engine::Random::InitState(seed);
    engine::SceneManager::DontDestroyOnLoad(engine::GameObject::Create("Updater"));
    engine::GameObject::Find("Updater")->AddComponent<org::quorvel::framework::Updater>();
    UserDataController::Instance().SetResource(Constants::RES_USERS_COUNT, players);
    engine::SceneManager::ClearBuild();
    engine::SceneManager::AddToBuild(name, module->buildScene);
    engine::SceneManager::LoadScene(name);
    engine::Engine::Get().Frame(kDt);
    BaseMiniGame* game = BaseMiniGame::Instance();
    if (!game) return nullptr;
    MiniGameData record = *found;
    if (edit) edit(record);
    const org::quorvel::framework::scenes::SceneTable table{{"MiniGameData", record}};
    game->GetComponent<org::quorvel::framework::scenes::SceneParams>()->SetData(&table);
    engine::Engine::Get().Frame(kDt);
    game->StartGame();
    return game;
}

// Frames until the match ends or maxFrames pass; the game seconds it lasted.
inline float PlayToEnd(BaseMiniGame* game, int maxFrames) {
    const float start = engine::Time::time();
    EndGameChecker* checker = game ? game->GetEndGameChecker() : nullptr;
    for (int f = 0; checker && f < maxFrames && !checker->IsEndGame(); ++f) engine::Engine::Get().Frame(kDt);
    return engine::Time::time() - start;
}

// Plays matches of one game from seed 1 on, one per iteration, and reports the game seconds per
// match, the speed-up by the wall clock and by this process's CPU time, and matches that did not end.
inline void PlayMatches(benchmark::State& state, const char* name, int frameLimit) {
    std::uint32_t seed = 1;
    double gameSeconds = 0;
    int unfinished = 0;
    const double cpuStart = CpuSeconds();
    for (auto _ : state) {
        BaseMiniGame* game = StartMatch(name, seed++);
        if (!game) {
            state.SkipWithError("no such game");
            return;
        }
        const float played = PlayToEnd(game, frameLimit);
        if (!game->GetEndGameChecker() || !game->GetEndGameChecker()->IsEndGame()) ++unfinished;
        gameSeconds += played;
        engine::Engine::Get().Reset();
    }
    state.counters["game_s_per_match"] = benchmark::Counter(gameSeconds / static_cast<double>(state.iterations()));
    state.counters["speedup"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["speedup_cpu"] = benchmark::Counter(gameSeconds / (CpuSeconds() - cpuStart));
    state.counters["unfinished"] = unfinished;
}

}  // namespace matchbench
