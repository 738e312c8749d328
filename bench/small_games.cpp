// Four-player autoplay matches of the small games (tap race, dodge, duel, change colour, snowball,
// free fall), headless and without drawing, frame after frame at 60 fps of game time until each
// match ends. "speedup" is game seconds played per second of wall time; "speedup_cpu" the same
// per second of this process's CPU time, steadier on a busy machine.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "minigames/MiniGameModule.h"
#include "shared/party/BodyTemplate.h"
#include "app/scenes/SceneServices.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/TweenServer.h"
#include "engine/ui/UIServer.h"
#include "framework/progress/Constants.h"
#include "framework/progress/ResourcesConfigData.h"
#include "framework/progress/UserDataController.h"
#include "framework/scenes/SceneParams.h"
#include "framework/updater/Updater.h"
#include "party/BaseMiniGame.h"
#include "party/MatchServices.h"
#include "party/controls/Autoplay.h"
#include "party/data/MiniGameData.h"
#include "party/data/PlayersData.h"

using namespace engine;
namespace scenes = org::quorvel::framework::scenes;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFrameLimit = 130 * 60;  // every record's countdown ends a match before this

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

PlayersData LoadSeats() {
    content::party::InstallBodies();
    return PlayersData::Load();
}

struct Setup {
    PlayersData seats = LoadSeats();
    MiniGamesData catalogue = MiniGamesData::Load();
    ResourcesConfigData config;

    Setup() {
        const auto dir = std::filesystem::temp_directory_path() / ("cp_bench_small_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Application::setPersistentDataPath(dir.string());
        PlayerPrefs::SetStorageFolder(dir.string());
        PhysicsServer::Install();
        tween::TweenServer::Install();
        ui::UIServer::Install();
        UserDataController::Instance().Init(&catalogue, &seats, &config);
        UserDataController::Instance().SetResource(Constants::RES_USERS_COUNT, 4);
        UserDataController::Instance().SetResource(Constants::RES_USE_BOTS, 0);
        InstallSceneServices();
        Autoplay::enabled = true;
        SceneManager::ClearBuild();
        for (const MiniGameModule& m : MiniGameModules()) SceneManager::AddToBuild(m.name, m.buildScene);
        SceneManager::AddToBuild("Empty", [](Scene&) {});
        GameObject* go = GameObject::Create("Updater");
        go->AddComponent<org::quorvel::framework::Updater>();
        SceneManager::DontDestroyOnLoad(go);
    }
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

// Plays one match from the scene load to its end; returns the game seconds it lasted, or -1.
float PlayMatch(const MiniGameData& record, bool& ended) {
    ended = false;
    MatchServices::ReportMatchEnd = [&ended](const MatchResult&) { ended = true; };
    MatchServices::ShowEndGameMenu = [](const MatchServices::Table&) {};
    SceneManager::LoadScene(record.SceneName);
    Engine::Get().Frame(kDt);
    BaseMiniGame* game = BaseMiniGame::Instance();
    if (!game) return -1.0f;
    const scenes::SceneTable table{{"MiniGameData", record}};
    game->GetComponent<scenes::SceneParams>()->SetData(&table);
    Engine::Get().Frame(kDt);
    game->StartGame();
    int frames = 0;
    while (!ended && frames < kFrameLimit) {
        Engine::Get().Frame(kDt);
        ++frames;
    }
    SceneManager::LoadScene("Empty");
    Engine::Get().Frame(kDt);
    return static_cast<float>(frames) * kDt;
}

void BM_SmallGameAutoplayMatch4(benchmark::State& state, const char* name) {
    Setup& setup = TheSetup();
    const MiniGameData* record = setup.catalogue.Find(name);
    if (!record) {
        state.SkipWithError("no such game in the catalogue");
        return;
    }
    std::uint32_t seed = 1;
    double gameSeconds = 0;
    int unfinished = 0;
    const double cpuStart = CpuSeconds();
    for (auto _ : state) {
        Random::InitState(seed++);
        bool ended = false;
        const float played = PlayMatch(*record, ended);
        if (!ended || played < 0) ++unfinished;
        gameSeconds += played > 0 ? played : 0;
    }
    state.counters["game_s_per_match"] = benchmark::Counter(gameSeconds / static_cast<double>(state.iterations()));
    state.counters["speedup"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["speedup_cpu"] = benchmark::Counter(gameSeconds / (CpuSeconds() - cpuStart));
    state.counters["unfinished"] = unfinished;
}

BENCHMARK_CAPTURE(BM_SmallGameAutoplayMatch4, RunnerTap, "RunnerTap")->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK_CAPTURE(BM_SmallGameAutoplayMatch4, Dodge, "Dodge")->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK_CAPTURE(BM_SmallGameAutoplayMatch4, Duel, "Duel")->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK_CAPTURE(BM_SmallGameAutoplayMatch4, ChangeColor, "ChangeColor")->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK_CAPTURE(BM_SmallGameAutoplayMatch4, ThrowSnowball, "ThrowSnowball")->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK_CAPTURE(BM_SmallGameAutoplayMatch4, FreeFall, "FreeFall")->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

}  // namespace
