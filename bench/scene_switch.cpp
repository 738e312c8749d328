// The scene change from the menu to a match: unloading "Main", building the mini-game scene and
// "MenuInGame", activating it and handing over the record. The fades and the hold are set to
// zero so only the work of the switch is timed (no drawing). The first mini-game scene the build
// registers is used; without one, an empty scene with a parameters component stands in. A second
// case loads a stand-in arena (floor, walls, camera, sun) whose match spawns four players with
// their seats' skins, the work every mini-game does when its record arrives.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <any>
#include <chrono>
#include <filesystem>

#include "app/scenes/BuildScenes.h"
#include "minigames/MiniGameModule.h"
#include "engine/Engine.h"
#include "engine/core/Find.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UIServer.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "framework/scenes/SceneLoader.h"
#include "framework/scenes/SceneParams.h"
#include "party/BaseMiniGame.h"
#include "party/EndGameChecker.h"
#include "party/Player.h"
#include "party/PlayersSpawner.h"
#include "party/data/MiniGameData.h"

using engine::Engine;
using engine::GameObject;
using engine::SceneManager;
using org::quorvel::framework::scenes::SceneLoader;
using org::quorvel::framework::scenes::SceneParams;
using org::quorvel::framework::scenes::SceneTable;

namespace {

// Steps the engine by hand at a fixed 1/60 s of game time per frame and measures the wall time of
// a scene change. Boot sets the engine up once and brings up the menu; each iteration then asks
// SceneLoader for the target, runs frames until Settled agrees, and goes back to the menu. The
// engine and its loaded scenes are shared by both cases and their repetitions, so an iteration has
// to leave the menu active for the next one.
constexpr float kDt = 1.0f / 60.0f;

// The times are changed on the SceneLoader just built, so they hold for that Loader scene alone
// and are set again at each build.
void BuildInstantLoader(engine::Scene& scene) {
    BuildLoaderScene(scene);
    for (GameObject* root : scene.GetRootGameObjects())
        if (auto* loader = root->GetComponentInChildren<SceneLoader>(true)) {
            loader->_fadeDuration = 0.0f;
            loader->_waitOnLoadEnd = 0.0f;
        }
}

// The active scene's name alone is not enough: loading must also be over and the Loader scene
// gone, or the next switch could start while this one is still finishing. Having no active scene
// yet counts as not settled.
bool Settled(const std::string& active) {
    engine::Scene* s = SceneManager::GetActiveScene();
    return s && s->name() == active && !SceneLoader::IsLoading() && !SceneManager::GetSceneByName("Loader");
}

// Frames until the scene is active and the loader gone; false when it never gets there.
bool RunUntil(const std::string& active, int limit = 900) {
    // The check comes before the frame, so a scene that is already settled costs none. 900 frames
    // are 15 s of game time, and the check after the loop catches a scene that settles on the last
    // of them.
    for (int i = 0; i < limit; ++i) {
        if (Settled(active)) return true;
        Engine::Get().Frame(kDt);
    }
    return Settled(active);
}

// The player hook is empty, so a match here costs only what BaseMiniGame and the spawner do
// themselves.
struct StandInGame : BaseMiniGame {
    void InitPlayer(Player*) override {}
};

void BuildStandInArena(engine::Scene&) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->setTag("MainCamera");
    camGo->transform()->setPosition({0, 17, -13});
    camGo->transform()->setEulerAngles({55, 0, 0});
    camGo->AddComponent<engine::Camera>();
    GameObject::Create("Sun")->AddComponent<engine::Light>();
    auto part = [](engine::Vector3 pos, engine::Vector3 scale) {
        GameObject* go = engine::CreatePrimitive(engine::PrimitiveType::Box, "Wall", engine::Color(0.9f, 0.85f, 0.7f));
        go->transform()->setPosition(pos);
        go->transform()->setLocalScale(scale);
    };
    // Centre -0.5 and height 1 put the floor's top at y = 0, the height of the spawn points.
    part({0, -0.5f, 0}, {40, 1, 40});
    // s takes only -1 and 1, which gives two facing walls on each axis. With centres at 10 and a
    // thickness of 1, their inner faces stand at 9.5, clear of the spawn points at 3.
    for (int s = -1; s <= 1; s += 2) {
        part({0, 1, 10.0f * s}, {20, 2, 1});
        part({10.0f * s, 1, 0}, {1, 2, 20});
    }
    GameObject* root = GameObject::Create("MiniGame");
    root->AddComponent<SceneParams>();
    root->AddComponent<StandInGame>();
    auto* spawner = GameObject::Create("Spawner", root->transform())->AddComponent<PlayersSpawner>();
    const engine::Vector3 feet[] = {{-3, 0, -3}, {3, 0, -3}, {-3, 0, 3}, {3, 0, 3}};
    for (const auto& f : feet) {
        GameObject* point = GameObject::Create("Spawn", spawner->transform());
        point->transform()->setPosition(f);
        spawner->_playersSpawners.push_back(point->transform());
    }
}

struct Target {
    std::string scene;
    MiniGameData record;
};

Target Boot() {
    const auto dir = std::filesystem::temp_directory_path() / ("cp_bench_switch_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Application::setPersistentDataPath(dir.string());
    engine::PlayerPrefs::SetStorageFolder(dir.string());
    engine::ui::UIServer::Install();
    engine::PhysicsServer::Install();
    RegisterBuildScenes();
    RegisterMiniGameModules();
    SceneManager::AddToBuild("Loader", BuildInstantLoader);
    SceneManager::AddToBuild("StandInArena", BuildStandInArena);

    Target t;
    if (!MiniGameModules().empty()) {
        t.scene = MiniGameModules().front().name;
    } else {
        t.scene = "EmptyArena";
        SceneManager::AddToBuild(t.scene, [](engine::Scene&) {
            GameObject::Create("MiniGame")->AddComponent<SceneParams>();
        });
    }
    // The menu has to be up before the catalogue is read below. The result of the wait is not used
    // here, as the benchmark checks Settled itself.
    SceneManager::LoadScene(0);
    RunUntil(MAIN_SCENE_NAME);
    const MiniGamesData* catalogue = UserDataController::Instance().MiniGamesData();
    for (const MiniGameData& g : catalogue ? catalogue->MiniGames : std::vector<MiniGameData>{})
        if (g.SceneName == t.scene) t.record = g;
    if (t.record.Name.empty()) {
        t.record.Name = t.scene;
        t.record.SceneName = t.scene;
        t.record.IsAvailable = true;
    }
    UserDataController::Instance().SetResource(Constants::RES_USERS_COUNT, 4);
    return t;
}

void BM_SceneSwitchMainToMiniGame(benchmark::State& state) {
    // A function-local static, so Boot runs on the first call only; later cases and repetitions
    // reuse its target and the running engine.
    static const Target registered = Boot();
    Target standIn;
    standIn.scene = "StandInArena";
    standIn.record.Name = standIn.scene;
    standIn.record.SceneName = standIn.scene;
    standIn.record.IsAvailable = true;
    standIn.record.ControlType = UserControlType::JOYSTICK;
    standIn.record.Lives = 1;
    const Target& target = state.range(0) == 0 ? registered : standIn;
    if (!Settled(MAIN_SCENE_NAME)) {
        state.SkipWithError("the menu scene did not come up");
        return;
    }
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        SceneLoader::LoadScenes(target.scene, MENU_IN_GAME_SCENE_NAME,
                                SceneTable{{"MiniGameData", std::any(target.record)}});
        const bool arrived = RunUntil(target.scene);
        Engine::Get().Frame(kDt);  // the new scene's first frame: its components start
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        state.counters["players"] = static_cast<double>(engine::FindObjectsOfType<Player>().size());
        SceneLoader::LoadScene(MAIN_SCENE_NAME);
        if (!arrived || !RunUntil(MAIN_SCENE_NAME)) {
            state.SkipWithError("the switch did not finish");
            break;
        }
    }
    state.SetLabel(target.scene);
}
// Manual time makes the reported figure the span given to SetIterationTime, which leaves out the
// return to the menu. Each case does 20 switches in each of 5 repetitions.
BENCHMARK(BM_SceneSwitchMainToMiniGame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

}  // namespace
