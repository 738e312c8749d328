#pragma once
// A knife-throw match in the real scene: seats from the catalogue, physics on, the scene's
// parameters delivered by hand and the seat blocks tapped through their events.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <any>
#include <filesystem>
#include <string>
#include <vector>

#include "minigames/knife/KnifesHitContent.h"
#include "app/scenes/SceneServices.h"
#include "engine/Engine.h"
#include "engine/core/Application.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/tween/TweenServer.h"
#include "framework/progress/Constants.h"
#include "framework/progress/ResourcesConfigData.h"
#include "framework/progress/UserDataController.h"
#include "framework/scenes/SceneParams.h"
#include "framework/updater/Updater.h"
#include "minigames/knife/Knife.h"
#include "minigames/knife/KnifeUserControl.h"
#include "minigames/knife/KnifesHitMiniGame.h"
#include "minigames/knife/Target.h"
#include "party/EndGameChecker.h"
#include "party/GameplayPlayerData.h"
#include "party/MatchServices.h"
#include "party/Player.h"
#include "party/controls/UserControl.h"
#include "party/data/MiniGameData.h"
#include "party/data/PlayersData.h"

namespace knife_test {

using namespace engine;
using MiniGame::KnifesHit::Knife;
using MiniGame::KnifesHit::KnifesHitMiniGame;
using MiniGame::KnifesHit::KnifeUserControl;
using MiniGame::KnifesHit::Target;
namespace scenes = org::quorvel::framework::scenes;

inline constexpr float kDt = 1.0f / 60.0f;

// The shipped record of the game.
inline MiniGameData ShippedRecord() {
    const MiniGamesData all = MiniGamesData::Load(std::string(CP_ASSETS_DIR) + "/data/minigames.json");
    const MiniGameData* g = all.Find("KnifesHit");
    return g ? *g : MiniGameData{};
}

struct KnifeMatch : ::testing::Test {
    std::filesystem::path dir;
    std::string savedPath;
    ResourcesConfigData config;
    PlayersData seats;
    std::vector<std::string> errors;
    std::vector<MatchServices::Table> endMenus;
    Callback<void(std::string_view, std::string_view, LogKind)> hook;
    KnifesHitMiniGame* game = nullptr;
    Target* target = nullptr;

    void SetUp() override {
        Engine::Get().Reset();
        Time::setTimeScale(1.0f);
        Physics::Reset();
        PhysicsServer::Install();
        tween::TweenServer::Install();
        Random::InitState(7);
        GameObject::Create("Updater")->AddComponent<org::quorvel::framework::Updater>();
        SceneManager::DontDestroyOnLoad(GameObject::Find("Updater"));
        errors.clear();
        endMenus.clear();
        dir = std::filesystem::temp_directory_path() / ("cp_knife_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        savedPath = Application::persistentDataPath();
        Application::setPersistentDataPath(dir.string());
        seats = PlayersData::Load();
        UserDataController::ResetInstance();
        UserDataController::Instance().Init(nullptr, &seats, &config);
        Application::logMessageReceived.Remove(hook);
        hook = [this](std::string_view text, std::string_view, LogKind kind) {
            if (kind == LogKind::Error) errors.emplace_back(text);
        };
        Application::logMessageReceived.Add(hook);
        InstallSceneServices();
        MatchServices::ShowEndGameMenu = [this](const MatchServices::Table& t) { endMenus.push_back(t); };
    }
    void TearDown() override {
        Application::logMessageReceived.Remove(hook);
        Engine::Get().Reset();
        SceneManager::ClearBuild();
        MatchServices::SubscribeSceneParams = nullptr;
        MatchServices::LoadScene = nullptr;
        MatchServices::LoadScenes = nullptr;
        MatchServices::ShowEndGameMenu = nullptr;
        UserDataController::ResetInstance();
        Application::setPersistentDataPath(savedPath);
        std::filesystem::remove_all(dir);
        Physics::Reset();
        Time::setTimeScale(1.0f);
    }

    // Loads the scene, hands it the record for `players` seats and pairs the blocks.
    void Open(int players, const MiniGameData& record = ShippedRecord()) {
        UserDataController::Instance().SetResource(Constants::RES_USERS_COUNT, players);
        UserDataController::Instance().SetResource(Constants::RES_USE_BOTS, 0);
        SceneManager::ClearBuild();
        SceneManager::AddToBuild("KnifesHit", &BuildKnifesHitScene);
        SceneManager::LoadScene("KnifesHit");
        Run(1);
        game = static_cast<KnifesHitMiniGame*>(BaseMiniGame::Instance());
        ASSERT_NE(game, nullptr);
        auto* params = game->GetComponent<scenes::SceneParams>();
        ASSERT_NE(params, nullptr);
        const scenes::SceneTable table{{"MiniGameData", record}};
        params->SetData(&table);
        Run(1);
        ASSERT_TRUE(game->IsFinishInit());
        target = FindTarget();
        ASSERT_NE(target, nullptr);
    }
    void Start() { game->StartGame(); }

    static Target* FindTarget() {
        GameObject* go = GameObject::Find("Target");
        return go ? go->GetComponent<Target>() : nullptr;
    }
    static void Run(int frames) { Engine::Get().RunFrames(frames, kDt); }
    static void RunSeconds(float s) { Run(static_cast<int>(s / kDt + 0.5f)); }

    Player* PlayerOf(int seat) const { return game->GetEndGameChecker()->GetPlayer("player" + std::to_string(seat + 1)); }
    Player* AnyPlayer(int seat) const {
        const std::string id = "player" + std::to_string(seat + 1);
        for (const auto* list : {&game->GetEndGameChecker()->LivedPlayers(), &game->GetEndGameChecker()->FinishedPlayers()})
            for (Player* p : *list)
                if (p->Data()->PlayerId == id) return p;
        return nullptr;
    }
    UserControl* Block(int seat) const {
        for (UserControl* c : game->Controls())
            if (c->PlayerId() == "player" + std::to_string(seat + 1)) return c;
        return nullptr;
    }
    void Tap(int seat) const {
        if (UserControl* c = Block(seat)) c->OnDown.Invoke();
    }
    // Knives that left a hand: flying, stuck or falling.
    static std::vector<Knife*> ThrownKnives() {
        std::vector<Knife*> out;
        for (const auto& go : Engine::Get().objects())
            if (auto* k = go->GetComponent<Knife>())
                if (Object::IsValid(k) && !k->GetComponentInParent<Player>()) out.push_back(k);
        return out;
    }
    std::vector<Knife*> StuckKnives() const {
        std::vector<Knife*> out;
        for (Knife* k : ThrownKnives())
            if (k->transform()->parent() == target->transform()) out.push_back(k);
        return out;
    }
    bool HasError(const std::string& part) const {
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(part) != std::string::npos; });
    }
    // Holds the target still (its speed changes only blend a number it no longer applies).
    void FreezeTarget() { target->setEnabled(false); }
    // Turns the still target by the turn that carries seat `from`'s spawn onto seat `to`'s: a knife
    // stuck by `from` then sits where `to`'s next knife goes.
    void TurnTargetFromSeatToSeat(int from, int to) {
        const Vector3 a = content::knife::SpawnPoint(from), b = content::knife::SpawnPoint(to);
        const float turn = (std::atan2(b.x, b.z) - std::atan2(a.x, a.z)) * 57.29578f;
        Vector3 e = target->transform()->localEulerAngles();
        e.y += turn;
        target->transform()->setLocalEulerAngles(e);
    }
};

}  // namespace knife_test
