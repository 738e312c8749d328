/*
 * Gives the in-game menu tests a complete small game to run against. The fixture redirects storage
 * to a temporary folder, resets the global services and registers the scenes; StartMatch then
 * boots to the main menu, stores the player count and loads the arena with the in-game menu. Time
 * moves only when a test steps frames, so each test decides how far the countdown and animations
 * get. The arena's game publishes its current instance and start count, through which the tests
 * watch and end the match.
 */
#pragma once
// The real start, menu and in-game menu scenes around the party's arena shell with the four seat
// blocks and a mini-game without rules of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include "menus/rate/RateGameController.h"
#include "support/FakeRewardAds.h"

#include <any>
#include <filesystem>
#include <string>

#include "shared/party/ArenaShell.h"
#include "shared/party/SeatControls.h"
#include "app/scenes/BuildScenes.h"
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "framework/scenes/SceneLoader.h"
#include "framework/scenes/SceneParams.h"
#include "framework/services/ads/ServiceAds.h"
#include "menus/core/MenusController.h"
#include "party/BaseMiniGame.h"
#include "party/EndGameChecker.h"
#include "party/MatchServices.h"
#include "party/Player.h"
#include "party/PlayersSpawner.h"
#include "party/data/MiniGameData.h"

namespace ingame_test {

using engine::Engine;
using engine::GameObject;
using engine::SceneManager;
using org::quorvel::framework::scenes::SceneLoader;
using org::quorvel::framework::scenes::SceneTable;

struct ArenaGame : BaseMiniGame {
    // The game of the arena now loaded, or null between matches; tests must read it again after a
    // scene change.
    static inline ArenaGame* last = nullptr;
    // Grows with each arena opened and is not reset, so tests compare it with an earlier reading.
    static inline int created = 0;
    int started = 0;
    void Awake() override {
        BaseMiniGame::Awake();
        last = this;
        ++created;
    }
    void OnDestroy() override {
        // On a replay the new game may wake before the old one is destroyed. Clearing only its own
        // pointer keeps the old game from wiping out the new one.
        if (last == this) last = nullptr;
        BaseMiniGame::OnDestroy();
    }
    void InitPlayer(Player*) override {}
    void StartGame() override {
        // Counted before the base runs, so anything it triggers already sees the match as started.
        ++started;
        BaseMiniGame::StartGame();
    }
};

// Builds the scene each time Arena is loaded. The spawner hangs under the game's root object.
inline void BuildArena(engine::Scene&) {
    content::party::BuildArenaShell();
    GameObject* root = GameObject::Create("MiniGame");
    root->AddComponent<org::quorvel::framework::scenes::SceneParams>();
    root->AddComponent<ArenaGame>();
    content::party::BuildArenaSpawner(root->transform());
    content::party::SeatControlsTemplate().Instantiate();
}

// SceneName has to equal the name BuildArena is registered under. Tests change single fields of
// the returned copy, as when they shorten Seconds from 45 to 2.
inline MiniGameData ArenaRecord(std::vector<GameEndChecker> elements = {}) {
    MiniGameData record;
    record.Name = "Arena";
    record.SceneName = "Arena";
    record.IsAvailable = true;
    record.ControlType = UserControlType::JOYSTICK;
    record.ElementsForUI = std::move(elements);
    record.Lives = 1;
    record.Seconds = 45;
    return record;
}

class InGameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        dir_ = std::filesystem::temp_directory_path() / ("cp_ingame_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        savedPath_ = engine::Application::persistentDataPath();
        // Storage is redirected before the user data is reset, so progress created afterwards goes
        // to the temporary folder.
        engine::Application::setPersistentDataPath(dir_.string());
        engine::PlayerPrefs::SetStorageFolder(dir_.string());
        Engine::Get().Reset();
        engine::tween::KillAll();
        engine::Time::setTimeScale(1.0f);
        SceneLoader::ResetRequest();
        UserDataController::ResetInstance();
        RegisterBuildScenes();
        SceneManager::AddToBuild("Arena", BuildArena);
    }
    void TearDown() override {
        RateGameController::ResetInstance();
        test_support::FakeRewardAds::Remove();
        Engine::Get().Reset();
        engine::Time::setTimeScale(1.0f);
        SceneLoader::ResetRequest();
        SceneManager::ClearBuild();
        // These hooks are static and would otherwise outlive the engine reset and still point into
        // this test's setup.
        MatchServices::SubscribeSceneParams = nullptr;
        MatchServices::LoadScene = nullptr;
        MatchServices::LoadScenes = nullptr;
        UserDataController::ResetInstance();
        // The old path is put back before the folder it replaced is deleted.
        engine::Application::setPersistentDataPath(savedPath_);
        std::filesystem::remove_all(dir_);
    }

    static bool Loaded(const char* name) { return SceneManager::GetSceneByName(name) != nullptr; }
    static void Run(int frames) { Engine::Get().RunFrames(frames, 1.0f / 60.0f); }
    // Adding a half rounds to the nearest frame: 0.35 s gives 21 frames and 0.55 s gives 33.
    static void RunSeconds(float s) { Run(static_cast<int>(s * 60.0f + 0.5f)); }
    // Frames until no load is running and the named scene is active.
    static bool RunUntilActive(const char* name, int limit = 900) {
        // The state is tested before each step, so a scene that is already active returns at once
        // without a frame. The default limit of 900 frames is 15 seconds.
        for (int i = 0; i < limit; ++i) {
            engine::Scene* active = SceneManager::GetActiveScene();
            // A Loader scene that is still loaded counts as busy, even when the wanted scene is
            // already active.
            if (active && active->name() == name && !SceneLoader::IsLoading() && !Loaded("Loader")) return true;
            Engine::Get().Frame(1.0f / 60.0f);
        }
        return false;
    }

    // Boots to the main menu, then opens the arena the way the mini-game list does.
    void StartMatch(int players, const MiniGameData& record) {
        SceneManager::LoadScene(0);
        ASSERT_TRUE(RunUntilActive("Main"));
        auto& user = UserDataController::Instance();
        // The player count and bot setting are stored before the arena is loaded, so they are in
        // place when its scene is built.
        user.SetResource(Constants::RES_USERS_COUNT, players);
        user.SetResource(Constants::RES_USE_BOTS, 0);
        // std::any holds its own copy of the record, so the caller's may be a temporary.
        SceneLoader::LoadScenes("Arena", "MenuInGame", SceneTable{{"MiniGameData", std::any(record)}});
        ASSERT_TRUE(RunUntilActive("Arena"));
        ASSERT_NE(ArenaGame::last, nullptr);
        ASSERT_NE(MenusController::Instance(), nullptr);
    }

    template <class T>
    static T* Menu() {
        // Null while no menus controller exists, so a caller that may run during a scene change
        // has to check the result.
        return MenusController::Instance() ? MenusController::Instance()->GetMeny<T>() : nullptr;
    }

    std::filesystem::path dir_;
    std::string savedPath_;
};

}  // namespace ingame_test
