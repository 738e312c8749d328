#pragma once
// A cannons match as the game builds it: the real scene, seats and body template, physics on,
// the scene parameters delivered by hand and the start called directly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "minigames/cannons/CannonsContent.h"
#include "app/scenes/AppDataInit.h"
#include "app/scenes/SceneServices.h"
#include "shared/skins/SkinsContent.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenServer.h"
#include "framework/progress/Constants.h"
#include "framework/progress/ResourcesConfigData.h"
#include "framework/progress/UserDataController.h"
#include "framework/scenes/SceneParams.h"
#include "framework/updater/Updater.h"
#include "minigames/cannons/Bullet.h"
#include "minigames/cannons/Cannon.h"
#include "minigames/cannons/CannonsMiniGame.h"
#include "minigames/cannons/CannonsSpawner.h"
#include "party/EndGameChecker.h"
#include "party/MatchServices.h"
#include "party/Player.h"
#include "party/Ragdoll.h"
#include "party/controls/Autoplay.h"
#include "party/controls/UserControl.h"
#include "party/data/MiniGameData.h"
#include "party/data/PlayersData.h"
#include "skins/SkinsController.h"

namespace cannons_test {

using namespace engine;
using MiniGame::Cannons::Bullet;
using MiniGame::Cannons::Cannon;
using MiniGame::Cannons::CannonsMiniGame;
using MiniGame::Cannons::CannonsSpawner;

// The catalogue's record, so tests play the game as shipped; `timer` false drops the countdown.
inline MiniGameData CannonsRecord(bool timer = true) {
    MiniGameData g;
    if (const MiniGameData* r = PackagedCatalogues().miniGames->Find("Cannons")) g = *r;
    if (!timer) std::erase(g.ElementsForUI, GameEndChecker::TIMER);
    return g;
}

struct CannonsMatch : ::testing::Test {
    std::filesystem::path dir;
    std::string savedPath;
    std::vector<MatchServices::Table> endMenus;
    std::vector<int> endFrames;
    CannonsMiniGame* game = nullptr;
    CannonsSpawner* spawner = nullptr;

    void SetUp() override {
        Engine::Get().Reset();
        Physics::Reset();
        PhysicsServer::Install();
        tween::TweenServer::Install();
        Time::setTimeScale(1.0f);
        Random::InitState(1234);
        GameObject::Create("Updater")->AddComponent<org::quorvel::framework::Updater>();
        SceneManager::DontDestroyOnLoad(GameObject::Find("Updater"));
        endMenus.clear();
        endFrames.clear();
        dir = std::filesystem::temp_directory_path() / ("cp_cannons_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        savedPath = Application::persistentDataPath();
        Application::setPersistentDataPath(dir.string());
        // The packaged catalogues and the seats' own skins, as the game starts them.
        const GameCatalogues& c = PackagedCatalogues();
        SkinsController::Instance().Init(c.skins, c.coloredSkins);
        UserDataController::ResetInstance();
        UserDataController::Instance().Init(c.miniGames, c.players, c.resources);
        content::skins::InstallPlayerSkins();
        InstallSceneServices();
        MatchServices::ShowEndGameMenu = [this](const MatchServices::Table& t) {
            endMenus.push_back(t);
            endFrames.push_back(Time::frameCount());
        };
    }

    void TearDown() override {
        MatchServices::SubscribeSceneParams = nullptr;
        MatchServices::LoadScene = nullptr;
        MatchServices::LoadScenes = nullptr;
        MatchServices::ShowEndGameMenu = nullptr;
        Player::SetSkinFactory(nullptr);
        Autoplay::enabled = false;
        Engine::Get().Reset();
        Physics::Reset();
        SceneManager::ClearBuild();
        UserDataController::ResetInstance();
        Application::setPersistentDataPath(savedPath);
        std::filesystem::remove_all(dir);
        Time::setTimeScale(1.0f);
    }

    static void Run(int frames, float dt = 1.0f / 60.0f) { Engine::Get().RunFrames(frames, dt); }
    static void RunSeconds(float seconds) { Run(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Loads the scene, hands it the record, pairs the blocks; the match is ready to start.
    void LoadMatch(int players, const MiniGameData& record = CannonsRecord()) {
        UserDataController::Instance().SetResource(Constants::RES_USERS_COUNT, players);
        UserDataController::Instance().SetResource(Constants::RES_USE_BOTS, 0);
        SceneManager::ClearBuild();
        SceneManager::AddToBuild("Cannons", &BuildCannonsScene);
        SceneManager::LoadScene("Cannons");
        Run(1);
        GameObject* root = GameObject::Find("CannonsMiniGame");
        ASSERT_NE(root, nullptr);
        game = root->GetComponent<CannonsMiniGame>();
        spawner = root->GetComponentInChildren<CannonsSpawner>(true);
        ASSERT_NE(game, nullptr);
        ASSERT_NE(spawner, nullptr);
        org::quorvel::framework::scenes::SceneTable table{{"MiniGameData", record}};
        root->GetComponent<org::quorvel::framework::scenes::SceneParams>()->SetData(&table);
        Run(1);
        ASSERT_TRUE(game->IsFinishInit());
    }
    void StartMatch(int players, const MiniGameData& record = CannonsRecord()) {
        LoadMatch(players, record);
        game->StartGame();
    }

    EndGameChecker& Checker() const { return *game->GetEndGameChecker(); }
    Player* Seat(int i) const { return game->GetPlayer("player" + std::to_string(i + 1)); }
    UserControl* Block(int i) const {
        for (UserControl* c : game->Controls())
            if (c->PlayerId() == "player" + std::to_string(i + 1)) return c;
        return nullptr;
    }
    static std::vector<Cannon*> AllCannons(CannonsSpawner* s) { return s->GetComponentsInChildren<Cannon>(true); }
    static std::vector<Bullet*> LiveBullets() {
        std::vector<Bullet*> out;
        for (const auto& go : Engine::Get().objects())
            if (go && Object::IsValid(go.get()) && go->activeInHierarchy())
                if (auto* b = go->GetComponent<Bullet>()) out.push_back(b);
        return out;
    }
    // A ball a little way from the player, rolling straight at it.
    static Bullet* FireAt(Player* p, Vector3 from) {
        const Vector3 target = p->transform()->position() + Vector3(0, content::cannons::MUZZLE_HEIGHT, 0);
        GameObject* go = content::cannons::BulletTemplate().Instantiate(from, Quaternion::identity());
        auto* b = go->GetComponent<Bullet>();
        Vector3 d = target - from;
        d.y = 0;
        b->Init(d.normalized());
        return b;
    }
    static std::vector<std::string> Ids(const std::vector<Player*>& players) {
        std::vector<std::string> out;
        for (auto* p : players) out.push_back(p && p->Data() ? p->Data()->PlayerId : "?");
        return out;
    }
    std::vector<std::string> Places() const {
        if (endMenus.empty()) return {};
        return Ids(std::any_cast<std::vector<Player*>>(endMenus.back().at("Players")));
    }
};

}  // namespace cannons_test
