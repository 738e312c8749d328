// Cannons benchmarks, without drawing:
// - CannonsFrame: one whole frame (rules, physics, animation, UI) of a four-player match at wave
//   8 and later, the figures walking about under autoplay. The players are kept out of the balls' way by a
//   layer, so the wave count keeps growing with all four on the floor.
// - CannonsAutoplayMatch: whole four-player autoplay matches (sticks turning every 0.5 to 1.5 s)
//   from the start to the end; reports how many times faster than real time they run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "minigames/cannons/CannonsContent.h"
#include "app/scenes/AppDataInit.h"
#include "app/scenes/SceneServices.h"
#include "shared/skins/SkinsContent.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/tween/TweenServer.h"
#include "engine/ui/UIServer.h"
#include "framework/progress/Constants.h"
#include "framework/progress/ResourcesConfigData.h"
#include "framework/progress/UserDataController.h"
#include "framework/scenes/SceneParams.h"
#include "framework/updater/Updater.h"
#include "minigames/cannons/CannonsMiniGame.h"
#include "minigames/cannons/CannonsSpawner.h"
#include "party/EndGameChecker.h"
#include "party/Player.h"
#include "party/controls/Autoplay.h"
#include "party/data/MiniGameData.h"
#include "party/data/PlayersData.h"
#include "skins/SkinsController.h"

using namespace engine;
using MiniGame::Cannons::CannonsMiniGame;
using MiniGame::Cannons::CannonsSpawner;
namespace scenes = org::quorvel::framework::scenes;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct World {
    const GameCatalogues& c = PackagedCatalogues();
    World() {
        const auto dir = std::filesystem::temp_directory_path() / ("cp_bench_cannons_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Application::setPersistentDataPath(dir.string());
        PhysicsServer::Install();
        tween::TweenServer::Install();
        ui::UIServer::Install();
        InstallSceneServices();
        // The seats' own random drivers, as `--autoplay` runs them.
        Autoplay::enabled = true;
        MatchServices::ShowEndGameMenu = [](const MatchServices::Table&) {};
        SkinsController::Instance().Init(c.skins, c.coloredSkins);
        UserDataController::Instance().Init(c.miniGames, c.players, c.resources);
        content::skins::InstallPlayerSkins();
        SceneManager::ClearBuild();
        SceneManager::AddToBuild("Cannons", &BuildCannonsScene);
    }
};

World& TheWorld() {
    static World w;
    return w;
}

struct Match {
    CannonsMiniGame* game = nullptr;
    CannonsSpawner* spawner = nullptr;
};

Match StartMatch(int players, bool timer, unsigned seed) {
    World& w = TheWorld();
    Engine::Get().Reset();
    Physics::Reset();
    Time::setTimeScale(1.0f);
    Random::InitState(seed);
    SceneManager::DontDestroyOnLoad(GameObject::Create("Updater"));
    GameObject::Find("Updater")->AddComponent<org::quorvel::framework::Updater>();
    UserDataController::Instance().SetResource(Constants::RES_USERS_COUNT, players);
    SceneManager::LoadScene("Cannons");
    Engine::Get().Frame(kDt);
    Match m;
    GameObject* root = GameObject::Find("CannonsMiniGame");
    m.game = root->GetComponent<CannonsMiniGame>();
    m.spawner = root->GetComponentInChildren<CannonsSpawner>(true);
    MiniGameData record = *w.c.miniGames->Find("Cannons");
    if (!timer) std::erase(record.ElementsForUI, GameEndChecker::TIMER);
    scenes::SceneTable table{{"MiniGameData", record}};
    root->GetComponent<scenes::SceneParams>()->SetData(&table);
    Engine::Get().Frame(kDt);
    m.game->StartGame();
    return m;
}

void CannonsFrame(benchmark::State& state) {
    Match m = StartMatch(4, false, 42);
    // The balls pass through the players: all four stay on the floor however long it runs.
    constexpr int kPlayersLayer = 10;
    Physics::IgnoreLayerCollision(kPlayersLayer, 0);
    for (int i = 1; i <= 4; ++i)
        if (Player* p = m.game->GetPlayer("player" + std::to_string(i))) p->gameObject()->setLayer(kPlayersLayer);
    while (m.spawner->Wave() < 8 || Time::time() < 0.5f + 4.0f * 7 + 1.2f) {
        Engine::Get().Frame(kDt);
    }
    for (auto _ : state) {
        Engine::Get().Frame(kDt);
    }
    state.counters["wave"] = m.spawner->Wave();
    state.counters["alive"] = static_cast<double>(m.game->GetEndGameChecker()->LivedPlayers().size());
    Engine::Get().Reset();
}
BENCHMARK(CannonsFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void CannonsAutoplayMatch(benchmark::State& state) {
    unsigned seed = 1;
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        Match m = StartMatch(4, true, seed++);
        const float start = Time::time();
        const auto t0 = std::chrono::steady_clock::now();
        EndGameChecker* checker = m.game->GetEndGameChecker();
        for (int f = 0; f < 70 * 60 && !checker->IsEndGame(); ++f) {
                Engine::Get().Frame(kDt);
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        gameSeconds += Time::time() - start;
        Engine::Get().Reset();
    }
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(CannonsAutoplayMatch)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
