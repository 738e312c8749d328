// The real start scene wired to the match core: a mini-game scene loaded the way the mini-game
// list loads one hears its record through SceneParams and spawns the saved number of players.
#include <gtest/gtest.h>
#include <unistd.h>

#include <any>
#include <filesystem>

#include "app/scenes/BuildScenes.h"
#include "engine/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "framework/localization/ServiceLocalization.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "framework/scenes/SceneLoader.h"
#include "framework/scenes/SceneParams.h"
#include "party/BaseMiniGame.h"
#include "party/EndGameChecker.h"
#include "party/MatchServices.h"
#include "party/Player.h"
#include "party/PlayersSpawner.h"
#include "party/data/MiniGameData.h"
#include "party/data/PlayersData.h"
#include "skins/SkinsController.h"

using engine::Engine;
using engine::GameObject;
using engine::SceneManager;
using org::quorvel::framework::scenes::SceneLoader;
using org::quorvel::framework::scenes::SceneParams;
using org::quorvel::framework::scenes::SceneTable;

namespace {

// A minimal mini-game that records what the match core does to it: which instance is alive and how
// many players it was asked to prepare.
struct ArenaGame : BaseMiniGame {
    // Lets the test reach the instance that the scene builder creates during loading; null while
    // none is alive.
    static inline ArenaGame* last = nullptr;
    int prepared = 0;
    void Awake() override {
        BaseMiniGame::Awake();
        last = this;
    }
    void OnDestroy() override {
        // Clears the pointer only when it still means this object, so destroying an older instance
        // late cannot hide a newer one.
        if (last == this) last = nullptr;
        BaseMiniGame::OnDestroy();
    }
    void InitPlayer(Player*) override { ++prepared; }
};

// Builds the scene when it is loaded. SceneParams sits on the same object as the mini-game, and
// the spawner is a child of it.
void BuildArena(engine::Scene&) {
    GameObject* root = GameObject::Create("MiniGame");
    root->AddComponent<SceneParams>();
    root->AddComponent<ArenaGame>();
    auto* spawner = GameObject::Create("Spawner", root->transform())->AddComponent<PlayersSpawner>();
    for (int i = 0; i < 4; ++i) {
        // Four points are offered whatever the player count, so a result of 3 prepared players
        // comes from the saved setting and not from the number of points.
        GameObject* point = GameObject::Create("Spawn" + std::to_string(i), spawner->transform());
        point->transform()->setPosition({static_cast<float>(i) * 3.0f, 0.0f, 0.0f});
        spawner->_playersSpawners.push_back(point->transform());
    }
}

class GameWiring : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's saved
        // data.
        dir_ = std::filesystem::temp_directory_path() / ("cp_wiring_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        savedPath_ = engine::Application::persistentDataPath();
        // Storage is redirected before the user data is reset and any scene runs, so the test
        // neither reads nor overwrites real saves.
        engine::Application::setPersistentDataPath(dir_.string());
        engine::PlayerPrefs::SetStorageFolder(dir_.string());
        Engine::Get().Reset();
        engine::tween::KillAll();
        SceneLoader::ResetRequest();
        UserDataController::ResetInstance();
        RegisterBuildScenes();
        // Added after the regular scenes, so the start scene stays at index 0.
        SceneManager::AddToBuild("Arena", BuildArena);
    }
    void TearDown() override {
        Engine::Get().Reset();
        SceneLoader::ResetRequest();
        SceneManager::ClearBuild();
        // These hooks are static and get filled while the start scene runs, so they are emptied to
        // keep one test's wiring out of the next.
        MatchServices::SubscribeSceneParams = nullptr;
        MatchServices::LoadScene = nullptr;
        MatchServices::LoadScenes = nullptr;
        UserDataController::ResetInstance();
        engine::Application::setPersistentDataPath(savedPath_);
        // The folder goes last, after the engine and the user data that may write into it have
        // been reset.
        std::filesystem::remove_all(dir_);
    }
    static bool Loaded(const char* name) { return SceneManager::GetSceneByName(name) != nullptr; }
    // Frames until no load is running and the named scene is active.
    static void RunUntilActive(const char* name, int limit = 600) {
        // 600 frames are ten seconds of game time. Reaching the limit is not reported here, so
        // callers check the active scene afterwards.
        for (int i = 0; i < limit; ++i) {
            engine::Scene* active = SceneManager::GetActiveScene();
            // The active scene alone is not enough: a load may still be running, or the loader
            // scene may still be open on top.
            if (active && active->name() == name && !SceneLoader::IsLoading() && !Loaded("Loader")) return;
            Engine::Get().Frame(1.0f / 60.0f);
        }
    }

    std::filesystem::path dir_;
    std::string savedPath_;
};

}  // namespace

TEST_F(GameWiring, TheListsWayIntoAMatchReachesTheMiniGameAndBack) {
    SceneManager::LoadScene(0);
    RunUntilActive("Main");
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "Main");
    // The start scene handed the catalogues over and started the texts.
    auto& user = UserDataController::Instance();
    ASSERT_TRUE(user.IsInitialized());
    ASSERT_NE(user.MiniGamesData(), nullptr);
    EXPECT_FALSE(user.MiniGamesData()->MiniGames.empty());
    ASSERT_NE(user.PlayersData(), nullptr);
    // The catalogue always lists four players; how many take part is the separate saved count set
    // below.
    EXPECT_EQ(user.PlayersData()->Players.size(), 4u);
    EXPECT_TRUE(SkinsController::Instance().IsInitialized());
    EXPECT_TRUE(org::quorvel::framework::services::ServiceLocalization::Instance().IsInit());

    MiniGameData record;
    record.Name = "Arena";
    record.SceneName = "Arena";
    record.IsAvailable = true;
    record.ControlType = UserControlType::JOYSTICK;
    record.Lives = 1;
    // Three players without bots, a number that differs from both the four catalogue entries and
    // the four spawn points.
    user.SetResource(Constants::RES_USERS_COUNT, 3);
    user.SetResource(Constants::RES_USE_BOTS, 0);
    // Opens the arena together with its menu and passes the record in the table. The std::any
    // holds its own copy, so the local record need not outlive the call.
    SceneLoader::LoadScenes("Arena", "MenuInGame", SceneTable{{"MiniGameData", std::any(record)}});
    RunUntilActive("Arena");
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "Arena");
    // The menu is loaded beside the arena, which stays the active scene, while the scene they came
    // from is gone.
    EXPECT_TRUE(Loaded("MenuInGame"));
    EXPECT_FALSE(Loaded("Main"));
    ASSERT_NE(ArenaGame::last, nullptr);
    ASSERT_NE(ArenaGame::last->GetMiniGameData(), nullptr);
    EXPECT_EQ(ArenaGame::last->GetMiniGameData()->Name, "Arena");
    // One InitPlayer call for each player the saved count asks for.
    EXPECT_EQ(ArenaGame::last->prepared, 3);

    // The mini-game's own way back (its menu and guard use it) unloads both scenes.
    ASSERT_TRUE(MatchServices::LoadScene);
    MatchServices::LoadScene("Main");
    RunUntilActive("Main");
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main");
    EXPECT_FALSE(Loaded("Arena"));
    EXPECT_FALSE(Loaded("MenuInGame"));
    // OnDestroy has run, so the old mini-game is really destroyed and not just hidden.
    EXPECT_EQ(ArenaGame::last, nullptr);
}

TEST_F(GameWiring, SceneParamsSubscriptionOutlivesItsComponentSafely) {
    SceneManager::LoadScene(0);
    // One frame is enough for the start scene to fill the hooks; the full way to the menu is not
    // needed.
    Engine::Get().RunFrames(1);
    ASSERT_TRUE(MatchServices::SubscribeSceneParams);
    // Without a SceneParams component there is nothing to listen to, and the empty function
    // returned tells the caller so.
    EXPECT_FALSE(MatchServices::SubscribeSceneParams(GameObject::Create("No params"), [](const MatchServices::Table*) {}));

    GameObject* go = GameObject::Create("With params");
    auto* params = go->AddComponent<SceneParams>();
    int heard = 0;
    // Counts calls that carry a table and ignores calls with null.
    auto unsubscribe = MatchServices::SubscribeSceneParams(go, [&](const MatchServices::Table* t) { heard += t ? 1 : 0; });
    ASSERT_TRUE(unsubscribe);
    SceneTable table{{"MiniGameData", std::any(1)}};
    params->SetData(&table);
    EXPECT_EQ(heard, 1);
    unsubscribe();
    // Sent again after unsubscribing: the count must stay at 1.
    params->SetData(&table);
    EXPECT_EQ(heard, 1);

    // This listener counts null calls as well, so an unchanged count shows that the destruction
    // did not call it either.
    auto late = MatchServices::SubscribeSceneParams(go, [&](const MatchServices::Table*) { ++heard; });
    engine::Object::Destroy(go);
    // Destruction is carried out by the next frame, so the component is gone before the leftover
    // function is called.
    Engine::Get().RunFrames(1);
    late();  // the component is gone: nothing to remove, nothing breaks
    EXPECT_EQ(heard, 1);
}
