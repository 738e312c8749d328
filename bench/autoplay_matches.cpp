// Whole four-player autoplay matches of the mini-games, without drawing, from the start to the
// end; each reports how many times faster than real time it runs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "app/scenes/AppDataInit.h"
#include "app/scenes/SceneServices.h"
#include "shared/skins/SkinsContent.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/tween/TweenServer.h"
#include "engine/ui/UIServer.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "framework/scenes/SceneParams.h"
#include "framework/updater/Updater.h"
#include "minigames/coins/CoinsScene.h"
#include "minigames/dontfall/DontFallScene.h"
#include "minigames/maze/MazeContent.h"
#include "minigames/pingpong/PingPongContent.h"
#include "minigames/remember/RememberScene.h"
#include "party/BaseMiniGame.h"
#include "party/EndGameChecker.h"
#include "party/controls/Autoplay.h"
#include "party/data/MiniGameData.h"
#include "skins/SkinsController.h"

using namespace engine;
namespace scenes = org::quorvel::framework::scenes;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct World {
    const GameCatalogues& c = PackagedCatalogues();
    World() {
        const auto dir = std::filesystem::temp_directory_path() / ("cp_bench_autoplay_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Application::setPersistentDataPath(dir.string());
        PhysicsServer::Install();
        tween::TweenServer::Install();
        ui::UIServer::Install();
        InstallSceneServices();
        Autoplay::enabled = true;
        MatchServices::ShowEndGameMenu = [](const MatchServices::Table&) {};
        SkinsController::Instance().Init(c.skins, c.coloredSkins);
        UserDataController::Instance().Init(c.miniGames, c.players, c.resources);
        content::skins::InstallPlayerSkins();
    }
};

World& TheWorld() {
    static World w;
    return w;
}

BaseMiniGame* StartMatch(const char* name, void (*build)(Scene&), unsigned seed) {
    World& w = TheWorld();
    Engine::Get().Reset();
    Physics::Reset();
    Time::setTimeScale(1.0f);
    Random::InitState(seed);
    SceneManager::DontDestroyOnLoad(GameObject::Create("Updater"));
    GameObject::Find("Updater")->AddComponent<org::quorvel::framework::Updater>();
    UserDataController::Instance().SetResource(Constants::RES_USERS_COUNT, 4);
    SceneManager::ClearBuild();
    SceneManager::AddToBuild(name, build);
    SceneManager::LoadScene(name);
    Engine::Get().Frame(kDt);
    BaseMiniGame* game = BaseMiniGame::Instance();
    const scenes::SceneTable table{{"MiniGameData", *w.c.miniGames->Find(name)}};
    game->GetComponent<scenes::SceneParams>()->SetData(&table);
    Engine::Get().Frame(kDt);
    game->StartGame();
    return game;
}

void AutoplayMatch(benchmark::State& state, const char* name, void (*build)(Scene&)) {
    unsigned seed = 1;
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        BaseMiniGame* game = StartMatch(name, build, seed++);
        const float start = Time::time();
        const auto t0 = std::chrono::steady_clock::now();
        EndGameChecker* checker = game->GetEndGameChecker();
        for (int f = 0; f < 120 * 60 && !checker->IsEndGame(); ++f) Engine::Get().Frame(kDt);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        gameSeconds += Time::time() - start;
        Engine::Get().Reset();
    }
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}

BENCHMARK_CAPTURE(AutoplayMatch, Coins, "Coins", &MiniGame::Coins::BuildCoinsScene)
    ->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(AutoplayMatch, Remember, "Remember", &MiniGame::Remember::BuildRememberScene)
    ->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(AutoplayMatch, DontFall, "DontFall", &MiniGame::DontFall::BuildDontFallScene)
    ->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(AutoplayMatch, PingPong, "PingPong", &BuildPingPongScene)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(AutoplayMatch, Maze, "Maze", &BuildMazeScene)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
