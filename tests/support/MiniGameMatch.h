#pragma once
// One match of a mini-game in its real scene: the packaged seats, skins and catalogue, physics
// and tweens on, the scene parameters handed over by hand and the start called directly. Errors
// logged during the test are collected.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenes/AppDataInit.h"
#include "app/scenes/SceneServices.h"
#include "shared/skins/SkinsContent.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenServer.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "framework/scenes/SceneLoader.h"
#include "framework/scenes/SceneParams.h"
#include "framework/updater/Updater.h"
#include "minigames/MiniGameModule.h"
#include "party/BaseMiniGame.h"
#include "party/EndGameChecker.h"
#include "party/GameplayPlayerData.h"
#include "party/MatchServices.h"
#include "party/Player.h"
#include "party/controls/Autoplay.h"
#include "party/controls/UserControl.h"
#include "party/data/MiniGameData.h"
#include "party/data/PlayersData.h"
#include "skins/SkinsController.h"
#include "support/TempSaveFolder.h"

class MiniGameMatch : public ::testing::Test {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    // The catalogue's record, so tests play the game as shipped.
    static MiniGameData ShippedRecord(const std::string& name) {
        const MiniGameData* r = PackagedCatalogues().miniGames->Find(name);
        return r ? *r : MiniGameData{};
    }

protected:
    void SetUp() override {
        using namespace engine;
        Engine::Get().Reset();
        Physics::Reset();
        PhysicsServer::Install();
        tween::TweenServer::Install();
        Time::setTimeScale(1.0f);
        Random::InitState(1234);
        GameObject::Create("Updater")->AddComponent<org::quorvel::framework::Updater>();
        SceneManager::DontDestroyOnLoad(GameObject::Find("Updater"));
        errors.clear();
        endMenus.clear();
        endFrames.clear();
        save_ = std::make_unique<TempSaveFolder>("cp_match_");
        const GameCatalogues& c = PackagedCatalogues();
        SkinsController::Instance().Init(c.skins, c.coloredSkins);
        UserDataController::ResetInstance();
        UserDataController::Instance().Init(c.miniGames, c.players, c.resources);
        content::skins::InstallPlayerSkins();
        InstallSceneServices();
        Application::logMessageReceived.Remove(hook_);
        hook_ = [this](std::string_view text, std::string_view, LogKind kind) {
            if (kind == LogKind::Error) errors.emplace_back(text);
        };
        Application::logMessageReceived.Add(hook_);
        MatchServices::ShowEndGameMenu = [this](const MatchServices::Table& t) {
            endMenus.push_back(t);
            endFrames.push_back(engine::Time::frameCount());
        };
    }

    void TearDown() override {
        using namespace engine;
        Application::logMessageReceived.Remove(hook_);
        MatchServices::SubscribeSceneParams = nullptr;
        MatchServices::LoadScene = nullptr;
        MatchServices::LoadScenes = nullptr;
        MatchServices::ShowEndGameMenu = nullptr;
        MatchServices::ShowPauseMenu = nullptr;
        MatchServices::ReportMatchEnd = nullptr;
        org::quorvel::framework::scenes::SceneLoader::ResetRequest();
        tween::KillAll();
        Player::SetSkinFactory(nullptr);
        Autoplay::enabled = false;
        Engine::Get().Reset();
        Physics::Reset();
        SceneManager::ClearBuild();
        UserDataController::ResetInstance();
        save_.reset();
        Time::setTimeScale(1.0f);
    }

    // Loads the scene, hands it the record for `players` seats and pairs the blocks; prepare may
    // change the authored game before the record arrives.
    template <class Game>
    Game* Open(const char* sceneName, void (*build)(engine::Scene&), int players, const MiniGameData& record,
               const std::function<void(Game*)>& prepare = {}) {
        using namespace engine;
        UserDataController::Instance().SetResource(Constants::RES_USERS_COUNT, players);
        UserDataController::Instance().SetResource(Constants::RES_USE_BOTS, 0);
        SceneManager::ClearBuild();
        SceneManager::AddToBuild(sceneName, build);
        SceneManager::LoadScene(sceneName);
        Run(1);
        auto* game = dynamic_cast<Game*>(BaseMiniGame::Instance());
        EXPECT_NE(game, nullptr);
        if (!game) return nullptr;
        if (prepare) prepare(game);
        auto* params = game->template GetComponent<org::quorvel::framework::scenes::SceneParams>();
        EXPECT_NE(params, nullptr);
        if (!params) return nullptr;
        const org::quorvel::framework::scenes::SceneTable table{{"MiniGameData", record}};
        params->SetData(&table);
        Run(1);
        EXPECT_TRUE(game->IsFinishInit());
        base_ = game;
        return game;
    }

    // The same from the game's module (src/minigames/MiniGameList.h): its scene and autoplay brain.
    template <class Game>
    Game* Open(const std::string& module, int players, const MiniGameData& record,
               const std::function<void(Game*)>& prepare = {}) {
        const MiniGameModule* m = FindMiniGameModule(module);
        EXPECT_NE(m, nullptr) << "no module " << module;
        if (!m) return nullptr;
        if (m->autoplayBrain) Autoplay::brains[m->name] = m->autoplayBrain;
        return Open<Game>(m->name.c_str(), m->buildScene, players, record, prepare);
    }

    static constexpr bool SanitizerBuild() {
#if defined(__SANITIZE_ADDRESS__)
        return true;
#else
        return false;
#endif
    }

    static void Run(int frames) { engine::Engine::Get().RunFrames(frames, kDt); }
    static void RunSeconds(float s) { Run(static_cast<int>(s / kDt + 0.5f)); }
    // Runs until the match ends or `limit` seconds have passed; the seconds it took.
    float RunToEnd(float limit) {
        const float start = engine::Time::time();
        for (int f = 0; f < static_cast<int>(limit / kDt) && !Checker().IsEndGame(); ++f) Run(1);
        return engine::Time::time() - start;
    }

    EndGameChecker& Checker() const { return *base_->GetEndGameChecker(); }
    // The still-playing player of seat i (0..3), or none.
    Player* Seat(int i) const { return base_->GetPlayer(SeatId(i)); }
    // The player of seat i, playing or finished.
    Player* AnyPlayer(int i) const {
        for (const auto* list : {&Checker().LivedPlayers(), &Checker().FinishedPlayers()})
            for (Player* p : *list)
                if (p->Data() && p->Data()->PlayerId == SeatId(i)) return p;
        return nullptr;
    }
    UserControl* Block(int i) const {
        for (UserControl* c : base_->Controls())
            if (c->PlayerId() == SeatId(i)) return c;
        return nullptr;
    }
    void Tap(int i) const {
        if (UserControl* c = Block(i)) c->OnDown.Invoke();
    }
    static std::string SeatId(int i) { return "player" + std::to_string(i + 1); }
    int Score(int i) const {
        Player* p = AnyPlayer(i);
        return p && p->GameplayData() ? p->GameplayData()->Score : 0;
    }
    // The ranked seats handed to the results screen.
    std::vector<std::string> Places() const {
        std::vector<std::string> out;
        if (endMenus.empty()) return out;
        for (Player* p : std::any_cast<std::vector<Player*>>(endMenus.back().at("Players")))
            out.push_back(p && p->Data() ? p->Data()->PlayerId : "?");
        return out;
    }
    // The match has ended and placed every one of its `players` seats exactly once; the places.
    std::vector<std::string> ExpectEverySeatPlacedOnce(int players) const {
        EXPECT_TRUE(Checker().IsEndGame());
        const auto places = Places();
        EXPECT_EQ(static_cast<int>(places.size()), players);
        std::vector<std::string> sorted = places;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < players && i < static_cast<int>(sorted.size()); ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], SeatId(i));
        return places;
    }
    // The shipped record of a game: available, in its scene, with a timer of 20 to 90 s.
    static void ExpectShippedRecord(const std::string& name, UserControlType control, PlayersFinishSortedType sort,
                                    bool score) {
        const MiniGameData g = ShippedRecord(name);
        EXPECT_EQ(g.SceneName, name);
        EXPECT_TRUE(g.IsAvailable);
        EXPECT_EQ(g.ControlType, control);
        EXPECT_EQ(g.PlayersFinishSortedType, sort);
        EXPECT_TRUE(g.ContainsUiElement(GameEndChecker::TIMER)) << "a match always ends";
        EXPECT_EQ(g.ContainsUiElement(GameEndChecker::SCORE), score);
        EXPECT_GE(g.Seconds, 20);
        EXPECT_LE(g.Seconds, 90);
    }
    // Autoplay matches of two, three and four players over seeds 1..seeds (CP_MATCH_SEEDS
    // overrides; CP_MATCH_VERBOSE prints each): `start` opens and starts one; each must end within
    // `limit` seconds with every seat placed once. Returns how many seats won at least once;
    // playedSeconds holds each match's player count and game seconds.
    // The sanitizer build, many times slower, plays one seed.
    int PlayAutoplayMatches(int seeds, float limit, const std::function<void(int players)>& start) {
        if (SanitizerBuild()) seeds = 1;
        if (const char* n = std::getenv("CP_MATCH_SEEDS")) seeds = std::atoi(n);
        std::set<std::string> winners;
        for (int players = 2; players <= 4; ++players)
            for (int seed = 1; seed <= seeds; ++seed) {
                SCOPED_TRACE(std::to_string(players) + " players, seed " + std::to_string(seed));
                SetUp();
                engine::Random::InitState(static_cast<std::uint32_t>(seed));
                Autoplay::enabled = true;
                start(players);
                const float seconds = RunToEnd(limit);
                playedSeconds.emplace_back(players, seconds);
                EXPECT_TRUE(Checker().IsEndGame());
                ExpectEverySeatPlacedOnce(players);
                if (!Places().empty()) winners.insert(Places().front());
                if (std::getenv("CP_MATCH_VERBOSE"))
                    std::printf("%d players seed %d: %.1f s, winner %s\n", players, seed, seconds,
                                Places().empty() ? "-" : Places().front().c_str());
                TearDown();
            }
        return static_cast<int>(winners.size());
    }
    bool HasError(const std::string& part) const {
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(part) != std::string::npos; });
    }

    std::vector<std::string> errors;
    std::vector<MatchServices::Table> endMenus;
    std::vector<int> endFrames;  // the frame each results screen came at
    std::vector<std::pair<int, float>> playedSeconds;  // filled by PlayAutoplayMatches

private:
    BaseMiniGame* base_ = nullptr;
    std::unique_ptr<TempSaveFolder> save_;
    engine::Callback<void(std::string_view, std::string_view, engine::LogKind)> hook_;
};
