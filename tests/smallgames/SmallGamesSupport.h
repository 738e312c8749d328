#pragma once
// A match of one of the small games as the game builds it: the real scene from the scene list,
// the packaged seats, catalogue and skins, physics on, the scene parameters delivered by hand
// and the start called directly.
#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/scenes/AppDataInit.h"
#include "content/scenes/MiniGameScenes.h"
#include "content/scenes/SceneServices.h"
#include "content/skins/SkinsContent.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenServer.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "framework/scenes/SceneParams.h"
#include "framework/updater/Updater.h"
#include "party/BaseMiniGame.h"
#include "party/EndGameChecker.h"
#include "party/GameplayPlayerData.h"
#include "party/MatchServices.h"
#include "party/Player.h"
#include "party/Ragdoll.h"
#include "party/controls/Autoplay.h"
#include "party/controls/UserControl.h"
#include "party/data/MiniGameData.h"
#include "party/data/PlayersData.h"
#include "skins/SkinsController.h"
#include "support/TempSaveFolder.h"

namespace smallgames_test {

using namespace engine;

// The catalogue's record, so tests play the game as shipped.
inline MiniGameData Record(const std::string& name) {
    const MiniGameData* r = PackagedCatalogues().miniGames->Find(name);
    return r ? *r : MiniGameData{};
}

inline void (*SceneBuilder(const std::string& sceneName))(Scene&) {
    for (const auto& e : MiniGameScenes())
        if (sceneName == e.sceneName) return e.build;
    return nullptr;
}

// Whole matches under the sanitizer are slow: fewer of them there.
inline bool SlowBuild() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return std::getenv("CP_SLOW_BUILD") != nullptr;
}

// The error lines logged while it lives.
struct ErrorLines {
    std::vector<std::string> lines;
    Callback<void(std::string_view, std::string_view, LogKind)> hook{
        [this](std::string_view text, std::string_view, LogKind kind) {
            if (kind == LogKind::Error) lines.emplace_back(text);
        }};
    ErrorLines() { Application::logMessageReceived += hook; }
    ~ErrorLines() { Application::logMessageReceived -= hook; }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;
    bool Has(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

struct Match : ::testing::Test {
    std::unique_ptr<TempSaveFolder> folder;
    std::vector<MatchServices::Table> endMenus;
    std::vector<MatchResult> results;
    BaseMiniGame* game = nullptr;

    void SetUp() override {
        Engine::Get().Reset();
        Physics::Reset();
        PhysicsServer::Install();
        tween::TweenServer::Install();
        Time::setTimeScale(1.0f);
        Random::InitState(1234);
        GameObject* updater = GameObject::Create("Updater");
        updater->AddComponent<org::quorvel::framework::Updater>();
        SceneManager::DontDestroyOnLoad(updater);
        endMenus.clear();
        results.clear();
        folder = std::make_unique<TempSaveFolder>("cp_small_");
        const GameCatalogues& c = PackagedCatalogues();
        SkinsController::Instance().Init(c.skins, c.coloredSkins);
        UserDataController::ResetInstance();
        UserDataController::Instance().Init(c.miniGames, c.players, c.resources);
        content::skins::InstallPlayerSkins();
        InstallSceneServices();
        MatchServices::ShowEndGameMenu = [this](const MatchServices::Table& t) { endMenus.push_back(t); };
        MatchServices::ReportMatchEnd = [this](const MatchResult& r) { results.push_back(r); };
    }

    void TearDown() override {
        MatchServices::SubscribeSceneParams = nullptr;
        MatchServices::LoadScene = nullptr;
        MatchServices::LoadScenes = nullptr;
        MatchServices::ShowEndGameMenu = nullptr;
        MatchServices::ReportMatchEnd = nullptr;
        Player::SetSkinFactory(nullptr);
        Autoplay::enabled = false;
        Engine::Get().Reset();
        Physics::Reset();
        SceneManager::ClearBuild();
        UserDataController::ResetInstance();
        folder.reset();
        Time::setTimeScale(1.0f);
    }

    static void Run(int frames, float dt = 1.0f / 60.0f) { Engine::Get().RunFrames(frames, dt); }
    static void RunSeconds(float seconds) { Run(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Loads the game's scene, hands it the record, pairs the blocks; the match is ready to start.
    void LoadMatch(int players, const MiniGameData& record) {
        UserDataController::Instance().SetResource(Constants::RES_USERS_COUNT, players);
        UserDataController::Instance().SetResource(Constants::RES_USE_BOTS, 0);
        SceneManager::ClearBuild();
        auto build = SceneBuilder(record.SceneName);
        ASSERT_NE(build, nullptr) << record.SceneName;
        SceneManager::AddToBuild(record.SceneName, build);
        SceneManager::LoadScene(record.SceneName);
        Run(1);
        game = BaseMiniGame::Instance();
        ASSERT_NE(game, nullptr);
        org::quorvel::framework::scenes::SceneTable table{{"MiniGameData", record}};
        auto* params = game->GetComponent<org::quorvel::framework::scenes::SceneParams>();
        ASSERT_NE(params, nullptr);
        params->SetData(&table);
        Run(1);
        ASSERT_TRUE(game->IsFinishInit());
    }
    void StartMatch(int players, const MiniGameData& record) {
        LoadMatch(players, record);
        if (HasFatalFailure()) return;
        game->StartGame();
    }

    EndGameChecker& Checker() const { return *game->GetEndGameChecker(); }
    Player* Seat(int i) const { return game->GetPlayer(SeatId(i)); }
    static std::string SeatId(int i) { return "player" + std::to_string(i + 1); }
    UserControl* Block(int i) const {
        for (UserControl* c : game->Controls())
            if (c->PlayerId() == SeatId(i)) return c;
        return nullptr;
    }
    // Every body of the match, finished or not, in seat order.
    std::vector<Player*> Bodies() const {
        std::vector<Player*> out;
        for (const auto& go : Engine::Get().objects())
            if (go && Object::IsValid(go.get()))
                if (auto* p = go->GetComponent<Player>(); p && p->Data()) out.push_back(p);
        std::sort(out.begin(), out.end(), [](Player* a, Player* b) { return a->Data()->PlayerId < b->Data()->PlayerId; });
        return out;
    }
    Player* Body(int i) const {
        for (Player* p : Bodies())
            if (p->Data()->PlayerId == SeatId(i)) return p;
        return nullptr;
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

    // Plays on until the match ends or `limitSeconds` of game time pass; returns the seconds played.
    float PlayUntilEnd(float limitSeconds) {
        const float start = Time::time();
        const int limit = static_cast<int>(limitSeconds * 60.0f);
        for (int f = 0; f < limit && !Checker().IsEndGame(); ++f) Run(1);
        return Time::time() - start;
    }

    // One whole autoplay match; checks it ended once with every seat placed once.
    float PlayAutoplayMatch(const MiniGameData& record, int players, unsigned seed) {
        Random::InitState(seed);
        Autoplay::enabled = true;
        StartMatch(players, record);
        if (HasFatalFailure()) return -1.0f;
        const float seconds = PlayUntilEnd(150.0f);
        EXPECT_TRUE(Checker().IsEndGame());
        EXPECT_EQ(endMenus.size(), 1u);
        const auto places = Places();
        EXPECT_EQ(static_cast<int>(places.size()), players);
        const std::set<std::string> unique(places.begin(), places.end());
        EXPECT_EQ(static_cast<int>(unique.size()), players);
        return seconds;
    }
};

}  // namespace smallgames_test
