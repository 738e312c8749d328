/*
 * Runs a BaseMiniGame from creation to its end with the surrounding services replaced by
 * recorders. SetUp points the MatchServices hooks at the fixture, BuildGame creates the game and
 * its spawn points, BuildBlocks creates the control blocks, and Deliver hands over the match
 * record. The game finishes its setup when it has both the record and four blocks, in whichever
 * order they come; bodies are then spawned, paired with blocks by player id and passed to
 * InitPlayer. From there the tests start, pause, end or replay the match and read what reached the
 * recorders.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "PartyTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "framework/progress/Constants.h"
#include "framework/progress/ResourcesConfigData.h"
#include "framework/progress/UserDataController.h"
#include "party/BaseMiniGame.h"
#include "party/EndGameChecker.h"
#include "party/GameplayPlayerData.h"
#include "party/PlayersSpawner.h"
#include "party/controls/Autoplay.h"
#include "party/controls/BaseUserControl.h"
#include "party/controls/Joystick.h"
#include "party/controls/UserControl.h"

using namespace party_test;

namespace {

// Stands in for a game's control logic and keeps what arrives, so a test can tell dropped input
// from forwarded input.
struct RecordingControl : BaseUserControl {
    int downs = 0, ups = 0;
    std::vector<Vector2> directions;
    void OnDown() override { ++downs; }
    void OnUp() override { ++ups; }
    void OnChangeDirection(Vector2 d) override { directions.push_back(d); }
};

// The smallest concrete game. It notes the bodies in the order they are prepared, which the tests
// use as seat order, and gives each one a RecordingControl to receive input.
struct TestGame : BaseMiniGame {
    std::vector<Player*> prepared;
    void InitPlayer(Player* player) override {
        prepared.push_back(player);
        player->gameObject()->AddComponent<RecordingControl>();
    }
};

struct LifecycleTest : PartyFixture {
    std::filesystem::path dir;
    std::string savedPath;
    ResourcesConfigData config;
    PlayersData seats;
    TestGame* game = nullptr;
    // The handler the game subscribed with. Keeping it here lets a test choose the moment the
    // record arrives, before or after the blocks.
    MatchServices::DataHandler paramsHandler;
    std::vector<std::string> errors, loadedScenes;
    std::vector<std::pair<std::string, MatchServices::Table>> sceneRequests;
    std::vector<MatchServices::Table> endMenus;
    Callback<void(std::string_view, std::string_view, LogKind)> hook;

    void SetUp() override {
        PartyFixture::SetUp();
        // Table-driven tests run SetUp again on the same object, so whatever the last case
        // recorded has to go first.
        errors.clear();
        loadedScenes.clear();
        sceneRequests.clear();
        endMenus.clear();
        paramsHandler = nullptr;
        // The process id in the name keeps test processes that run at the same time out of each
        // other's saved data.
        dir = std::filesystem::temp_directory_path() / ("cp_party_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        savedPath = Application::persistentDataPath();
        Application::setPersistentDataPath(dir.string());
        seats = Seats();
        seats.PlayerPrefab = Prefab("Body", [](Transform* parent) {
            GameObject* go = GameObject::Create("Body", parent);
            go->AddComponent<Player>();
            return go;
        });
        // Starts from a new instance, so counts saved by an earlier case do not carry over. It is
        // given the address of seats, so a test can still shorten the catalogue after SetUp.
        UserDataController::ResetInstance();
        UserDataController::Instance().Init(nullptr, &seats, &config);
        Application::logMessageReceived.Remove(hook);  // cases re-run SetUp without TearDown
        hook = [this](std::string_view text, std::string_view, LogKind kind) {
            if (kind == LogKind::Error) errors.emplace_back(text);
        };
        Application::logMessageReceived.Add(hook);
        // Has to be in place before BuildGame, because the game subscribes while it is being
        // created. The returned function is the way to unsubscribe and empties the stored handler.
        MatchServices::SubscribeSceneParams = [this](GameObject*, MatchServices::DataHandler h) {
            paramsHandler = std::move(h);
            return std::function<void()>([this] { paramsHandler = nullptr; });
        };
        MatchServices::LoadScene = [this](const std::string& s) { loadedScenes.push_back(s); };
        MatchServices::LoadScenes = [this](const std::string& a, const std::string& b, const MatchServices::Table& t) {
            sceneRequests.emplace_back(a + "+" + b, t);
        };
        MatchServices::ShowEndGameMenu = [this](const MatchServices::Table& t) { endMenus.push_back(t); };
    }
    void TearDown() override {
        // The log handler and the service hooks capture this fixture, so they are taken off before
        // the objects go and before the fixture itself is destroyed.
        Application::logMessageReceived.Remove(hook);
        MatchServices::SubscribeSceneParams = nullptr;
        MatchServices::LoadScene = nullptr;
        MatchServices::LoadScenes = nullptr;
        MatchServices::ShowEndGameMenu = nullptr;
        PartyFixture::TearDown();
        UserDataController::ResetInstance();
        Application::setPersistentDataPath(savedPath);
        std::filesystem::remove_all(dir);
    }

    // Sets the saved values that decide how many seats are filled. The tests call it before
    // BuildGame; with bots on, the seats after the humans are filled as well.
    void Users(int count, bool bots) {
        UserDataController::Instance().SetResource(Constants::RES_USERS_COUNT, count);
        UserDataController::Instance().SetResource(Constants::RES_USE_BOTS, bots ? 1 : 0);
    }
    // Leaves the game waiting for its record and blocks. The scope object lives until the function
    // returns, so the whole tree, spawn points included, is put together inside it.
    void BuildGame() {
        ConstructionScope scope;
        GameObject* root = GameObject::Create("MiniGame");
        game = root->AddComponent<TestGame>();
        GameObject* sp = GameObject::Create("Spawner", root->transform());
        auto* spawner = sp->AddComponent<PlayersSpawner>();
        for (int i = 0; i < 4; ++i) {
            GameObject* point = GameObject::Create("Spawn" + std::to_string(i), sp->transform());
            // Spacing the points 2 units apart lets a test recognise a seat by its position: the
            // third body has to stand at x = 4.
            point->transform()->setPosition({static_cast<float>(i) * 2.0f, 0.0f, 1.0f});
            spawner->_playersSpawners.push_back(point->transform());
        }
    }
    std::vector<UserControl*> BuildBlocks(int count = 4) {
        std::vector<UserControl*> out;
        for (int i = 0; i < count; ++i) {
            auto* c = GameObject::Create("Block" + std::to_string(i))->AddComponent<UserControl>();
            // The ids run from player1 to player4 and would start over at a fifth block.
            c->_playerId = "player" + std::to_string(i % 4 + 1);
            c->_joystick = GameObject::Create("Joystick", c->transform())->AddComponent<Joystick>();
            c->_tapButton = GameObject::Create("Tap", c->transform())->AddComponent<TapButton>();
            out.push_back(c);
        }
        return out;
    }
    // The plain record most tests use. Its Reverse order puts the last one standing first, which
    // is why the first player to finish shows up at the end of the expected lists.
    static MiniGameData Record() {
        MiniGameData g;
        g.Name = "Arena";
        g.SceneName = "Arena";
        g.ControlType = UserControlType::JOYSTICK;
        g.PlayersFinishSortedType = PlayersFinishSortedType::Reverse;
        g.Lives = 2;
        return g;
    }
    void Deliver(const MiniGameData& g = Record()) {
        // Calling an empty std::function would throw, so a game that has not subscribed is
        // reported as a failed assertion. It leaves just this helper; the calling test goes on.
        ASSERT_TRUE(paramsHandler);
        // The table is a local, so the pointer is good for the duration of the call. The game
        // still knows the record later, as Replay shows.
        MatchServices::Table t{{"MiniGameData", g}};
        paramsHandler(&t);
    }
    bool HasError(const std::string& part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
};

// The record and the blocks may arrive in either order and must lead to the same seats. Two humans
// with bots give four bodies; three humans without bots give three, and the fourth block is
// switched off.
TEST_F(LifecycleTest, SeatsFilledAndPairedInEitherOrder) {
    struct Case {
        const char* name;
        int users;
        bool bots;
        bool paramsFirst;
        int bodies;
    } cases[] = {
        {"three humans, no bots, params first", 3, false, true, 3},
        {"three humans, no bots, blocks first", 3, false, false, 3},
        {"two humans with bots, params first", 2, true, true, 4},
        {"two humans with bots, blocks first", 2, true, false, 4},
        {"no one", 0, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Users(c.users, c.bots);
        BuildGame();
        std::vector<UserControl*> blocks;
        if (c.paramsFirst) {
            Deliver();
            // The record alone starts the setup but cannot finish it.
            EXPECT_TRUE(game->IsStartInit());
            EXPECT_FALSE(game->IsFinishInit()) << "waits for four blocks";
            blocks = BuildBlocks();
            Run(1);
        } else {
            blocks = BuildBlocks();
            Run(1);
            EXPECT_EQ(game->Controls().size(), 4u);
            EXPECT_FALSE(game->IsFinishInit()) << "waits for the record";
            Deliver();
        }
        EXPECT_TRUE(game->IsFinishInit());
        // An assertion rather than an expectation, because the loop below indexes prepared up to
        // this count.
        ASSERT_EQ(static_cast<int>(game->prepared.size()), c.bodies);
        for (int i = 0; i < c.bodies; ++i) {
            Player* p = game->prepared[i];
            EXPECT_EQ(p->gameObject()->name(), "Player_" + std::to_string(i + 1));
            EXPECT_EQ(p->Data()->PlayerId, "player" + std::to_string(i + 1));
            EXPECT_EQ(p->transform()->position(), Vector3(i * 2.0f, 0.0f, 1.0f));
            EXPECT_EQ(p->GetComponent<RecordingControl>()->Control(), blocks[i]);
            // Block and body must share one data object, so that a score or life changed on the
            // body is what the block shows.
            EXPECT_EQ(blocks[i]->GetGameplayPlayerData(), p->GameplayData());
        }
        // Blocks without a body are hidden. With no one playing all four are, and the setup still
        // counts as finished.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(blocks[i]->gameObject()->activeSelf(), i < c.bodies) << "block " << i;
        TearDown();
    }
}

// The computer plays only the seats bots fill in a one-player game; a party's seats, bots or not,
// stay with the people at the table.
TEST_F(LifecycleTest, TheComputerPlaysOnlyTheBotSeatsOfAOnePlayerGame) {
    struct Case {
        const char* name;
        int single;  // the saved "playersCount"
        int users;
        bool bots;
        // Read by seat index: 0111 means player1 is a person and the other three are played by the
        // computer.
        const char* computer;  // one flag per seat
    } cases[] = {
        {"one player with bots", 1, 1, true, "0111"},
        {"one player without bots", 1, 1, false, "0000"},
        {"party with bots", 0, 2, true, "0000"},
        {"party", 0, 3, false, "0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        UserDataController::Instance().SetResource(Constants::RES_SINGLE_PLAYER, c.single);
        Users(c.users, c.bots);
        BuildGame();
        BuildBlocks();
        Run(1);
        Deliver();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(game->IsComputerSeat("player" + std::to_string(i + 1)), c.computer[i] == '1') << "seat " << i + 1;
        EXPECT_FALSE(game->IsComputerSeat("nobody"));
        TearDown();
    }
}

// The saved count is held between 0 and 4 and then limited by the catalogue. A count of -2 with
// bots becomes no humans and four bots, while two humans with bots and three catalogue seats get
// three bodies.
TEST_F(LifecycleTest, SeatsNeverPassTheCatalogueWhateverTheSavedCount) {
    struct Case {
        int users;
        bool bots;
        int seats;  // seats in the players catalogue
        int bodies;
    } cases[] = {
        {4, true, 4, 4}, {0, true, 4, 4}, {7, false, 4, 4}, {7, true, 4, 4}, {-2, true, 4, 4},
        {-2, false, 4, 0}, {2, true, 3, 3}, {4, false, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("users " + std::to_string(c.users) + (c.bots ? " with bots, " : ", ") + std::to_string(c.seats) +
                     " seats");
        SetUp();
        // SetUp fills the catalogue afresh for each case, so the cut comes after it and before the
        // game is built.
        seats.Players.resize(c.seats);
        Users(c.users, c.bots);
        BuildGame();
        auto blocks = BuildBlocks();
        Run(1);
        Deliver();
        EXPECT_EQ(static_cast<int>(game->prepared.size()), c.bodies);
        EXPECT_EQ(static_cast<int>(game->GetEndGameChecker()->LivedPlayers().size()), c.bodies);
        int shown = 0;
        for (auto* b : blocks) shown += b->gameObject()->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.bodies);
        // A saved count out of range is named as such, not as a missing seat.
        EXPECT_EQ(HasError("usersCount"), c.users < 0 || c.users > 4);
        // A missing seat is reported when the limited count needs more than the catalogue has, or
        // when bots should fill four seats and there are fewer. A count of 7 with four seats is
        // limited to 4 and so does not raise this error.
        EXPECT_EQ(HasError("no seat or spawn point"), c.seats < std::min(std::max(c.users, 0), 4) || (c.bots && c.seats < 4));
        TearDown();
    }
}

// Setup happens once. A second record must not spawn more bodies, and a late block joins the list
// without taking over the seat that already has its id.
TEST_F(LifecycleTest, SecondInitAndFifthBlockChangeNothing) {
    Users(2, false);
    BuildGame();
    auto blocks = BuildBlocks();
    Run(1);
    Deliver();
    Deliver();
    auto* fifth = GameObject::Create("Block5")->AddComponent<UserControl>();
    fifth->_playerId = "player1";
    blocks.push_back(fifth);
    Run(1);
    EXPECT_EQ(game->Controls().size(), 5u);
    EXPECT_EQ(game->prepared.size(), 2u);
    EXPECT_EQ(game->GetEndGameChecker()->LivedPlayers().size(), 2u);
    // Both blocks carry the id player1; the one that was there at pairing keeps the seat.
    EXPECT_EQ(game->prepared[0]->GetComponent<RecordingControl>()->Control(), blocks[0]);
    EXPECT_TRUE(blocks[4]->gameObject()->activeSelf()) << "registered after pairing: left alone";
}

// Separates two kinds of bad input. A missing table or key is logged and sends the player back to
// the menu after a second, while a value of the wrong type under the right key is logged but loads
// nothing.
TEST_F(LifecycleTest, BadParametersAreLoggedAndTheGuardReturnsToTheMenu) {
    struct Case {
        const char* name;
        std::function<void(LifecycleTest&)> deliver;
        const char* error;
        bool backToMenu;
    } cases[] = {
        {"no table", [](LifecycleTest& t) { t.paramsHandler(nullptr); }, "hashtable is null or missing key MiniGameData", true},
        {"no key", [](LifecycleTest& t) { MatchServices::Table e; t.paramsHandler(&e); },
         "hashtable is null or missing key MiniGameData", true},
        {"wrong value under the key", [](LifecycleTest& t) { MatchServices::Table e{{"MiniGameData", 5}}; t.paramsHandler(&e); },
         "MiniGameData is null or not key MiniGameData", false},
        {"proper record", [](LifecycleTest& t) { t.Deliver(); }, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Users(2, false);
        BuildGame();
        BuildBlocks();
        c.deliver(*this);
        // The proper record has no expected message and must leave the error list empty.
        if (c.error) EXPECT_TRUE(HasError(c.error));
        else EXPECT_TRUE(errors.empty());
        // 55 frames are about 0.92 s, and the 10 after them bring it to about 1.08 s, so the two
        // checks stand on either side of the one second delay.
        Run(55);
        EXPECT_TRUE(loadedScenes.empty()) << "not before one second";
        Run(10);
        EXPECT_EQ(loadedScenes, c.backToMenu ? std::vector<std::string>{"Main"} : std::vector<std::string>{});
        TearDown();
    }
}

TEST_F(LifecycleTest, WithoutSceneParametersTheCreationIsReported) {
    // Replaces the hook from SetUp before the game exists. It ignores the handler and returns an
    // empty function, as if the scene had been opened without parameters.
    MatchServices::SubscribeSceneParams = [](GameObject*, MatchServices::DataHandler) { return std::function<void()>(); };
    BuildGame();
    // Checked without running a frame: the error is logged during creation.
    EXPECT_TRUE(HasError("sceneParams is null"));
    Run(70);
    EXPECT_EQ(loadedScenes, std::vector<std::string>{"Main"});
}

// Input passes from a block to the control logic of its own seat, and just between the start and
// the end of the match. Input sent earlier is dropped rather than kept for later, so the counts
// after the start begin from zero.
TEST_F(LifecycleTest, InputReachesControlLogicOnlyWhileTheMatchRuns) {
    Users(2, false);
    BuildGame();
    auto blocks = BuildBlocks();
    Run(1);
    Deliver();
    auto* logic = game->prepared[0]->GetComponent<RecordingControl>();
    blocks[0]->OnDown.Invoke();
    blocks[0]->OnChangeDirection.Invoke({1, 0});
    EXPECT_EQ(logic->downs, 0) << "dropped before the start";
    EXPECT_TRUE(logic->directions.empty());

    game->StartGame();
    blocks[0]->OnDown.Invoke();
    blocks[0]->OnUp.Invoke();
    blocks[0]->OnChangeDirection.Invoke({0, -1});
    // Must not show up in the counts of player1.
    blocks[1]->OnDown.Invoke();  // another seat
    EXPECT_EQ(logic->downs, 1);
    EXPECT_EQ(logic->ups, 1);
    EXPECT_EQ(logic->directions, std::vector<Vector2>{Vector2(0, -1)});

    // Two players: finishing one ends the match and finishes both; their logic goes away.
    game->GetEndGameChecker()->PlayerToFinished("player1");
    // After this frame the components are gone, so logic no longer points to anything usable; the
    // checks look the component up again.
    Run(1);
    EXPECT_EQ(game->prepared[0]->GetComponent<RecordingControl>(), nullptr);
    EXPECT_EQ(game->prepared[1]->GetComponent<RecordingControl>(), nullptr);
    blocks[0]->OnDown.Invoke();  // nobody listens any more
    ASSERT_EQ(endMenus.size(), 1u);
    // std::any_cast throws unless the stored type matches exactly, so this also fixes the types
    // the end menu can rely on.
    auto players = std::any_cast<std::vector<Player*>>(endMenus[0].at("Players"));
    EXPECT_EQ(Ids(players), (std::vector<std::string>{"player2", "player1"}));
    EXPECT_EQ(std::any_cast<MiniGameData>(endMenus[0].at("MiniGameData")).Name, "Arena");
}

TEST_F(LifecycleTest, TestGameEndFinishesTheSeatsInOrder) {
    Users(4, false);
    BuildGame();
    BuildBlocks();
    Run(1);
    Deliver();
    // Called without StartGame, so ending a match must not depend on it having been started.
    game->TestGameEnd();
    ASSERT_EQ(endMenus.size(), 1u);
    // Reverse: player1..3 finished in turn, player4 by the end step, then reversed.
    EXPECT_EQ(Ids(game->GetEndGameChecker()->FinishedPlayers()),
              (std::vector<std::string>{"player4", "player3", "player2", "player1"}));
}

// A replay asks for the game's scene together with the in-game menu and passes the record along.
// Without a scene name it logs the game's name and requests nothing.
TEST_F(LifecycleTest, ReplayLoadsTheSameGameOrLogsAMissingScene) {
    Users(2, false);
    BuildGame();
    BuildBlocks();
    MiniGameData noScene = Record();
    noScene.SceneName.clear();
    Deliver(noScene);
    game->Replay();
    EXPECT_TRUE(HasError("Fail replay game = Arena - not scene name"));
    EXPECT_TRUE(sceneRequests.empty());

    // The second half needs a game with a complete record, so the fixture is rebuilt by hand. No
    // blocks are made this time: the record is enough for a replay.
    TearDown();
    SetUp();
    Users(2, false);
    BuildGame();
    Deliver();
    game->Replay();
    ASSERT_EQ(sceneRequests.size(), 1u);
    // The plus sign comes from the hook in SetUp, which joins the two scene names it receives.
    EXPECT_EQ(sceneRequests[0].first, "Arena+MenuInGame");
    EXPECT_EQ(MatchServices::MiniGameDataFrom(&sceneRequests[0].second)->SceneName, "Arena");
}

// The time scale moves over 0.15 s of real time. A tween on game time would slow down with the
// scale it is lowering, and could not climb back from 0 at all.
TEST_F(LifecycleTest, PauseAndResumeTweenTheTimeScaleInRealTime) {
    Users(2, false);
    BuildGame();
    Deliver();
    int pauseMenus = 0;
    MatchServices::ShowPauseMenu = [&] { ++pauseMenus; };
    game->Pause();
    EXPECT_EQ(pauseMenus, 1);
    Run(4);  // ~0.067 s of 0.15
    const float falling = Time::timeScale();
    // At an even pace 4 of 9 frames would leave the scale near 0.56; the wide limits leave room
    // for a curved one.
    EXPECT_GT(falling, 0.3f);
    EXPECT_LT(falling, 0.8f);
    game->Pause();  // again: starts from where the first had got to
    Run(1);
    // If the second pause started over from 1, the scale would be above the value noted before it.
    EXPECT_LE(Time::timeScale(), falling);
    // 13 frames since the second pause are about 0.22 s, so the tween is over and has to rest on
    // exactly 0.
    Run(12);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    game->Unpause();
    Run(5);
    EXPECT_GT(Time::timeScale(), 0.0f);
    EXPECT_LT(Time::timeScale(), 1.0f);
    Run(10);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The hook refers to a local of this test and TearDown does not clear it, so it is removed
    // here.
    MatchServices::ShowPauseMenu = nullptr;
}

// A destroyed block must take itself off the list, or the game would count it towards the four and
// pair a seat with a dead object.
TEST_F(LifecycleTest, ABlockDestroyedBeforePairingLeavesTheList) {
    Users(2, false);
    BuildGame();
    auto blocks = BuildBlocks();
    Run(1);
    Object::Destroy(blocks[3]->gameObject());
    // Destruction takes effect with the next frame, so the count is read after one.
    Run(1);
    EXPECT_EQ(game->Controls().size(), 3u);
    Deliver();
    EXPECT_FALSE(game->IsFinishInit()) << "three blocks are not a full set";
}

// Covers what is reported at the end: places, the scores in that same order, and the seconds of
// game time since the start. With scores 2, 5, 2, 9 the order is player4, player2, player1,
// player3, as the two with 2 points keep their seat order.
TEST_F(LifecycleTest, TheMatchEndIsReportedOnceWithPlacesScoresAndGameSeconds) {
    std::vector<MatchResult> reports;
    MatchServices::ReportMatchEnd = [&](const MatchResult& r) { reports.push_back(r); };
    Users(4, false);
    BuildGame();
    BuildBlocks();
    Run(1);
    MiniGameData timed = Record();
    timed.Name = "Timed";
    timed.ElementsForUI = {GameEndChecker::TIMER, GameEndChecker::SCORE};
    timed.PlayersFinishSortedType = PlayersFinishSortedType::BestScore;
    timed.Seconds = 3;
    Deliver(timed);
    Run(30);  // the pre-game countdown is not match time
    game->StartGame();
    const int scores[] = {2, 5, 2, 9};
    for (int i = 0; i < 4; ++i) game->prepared[i]->GameplayData()->IncScore(scores[i]);
    Run(60);
    Time::setTimeScale(0.0f);  // paused: neither the countdown nor the match seconds run
    Run(120);
    Time::setTimeScale(1.0f);
    // With the 60 frames before the pause this makes 3.5 s of game time, past the 3 s on the
    // timer. The 2 s in between were paused and must not appear in the report.
    Run(150);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].game, "Timed");
    // Timed scoring: everyone finished at zero in seat order, then by score; ties keep that order.
    EXPECT_EQ(reports[0].places, (std::vector<std::string>{"player4", "player2", "player1", "player3"}));
    EXPECT_EQ(reports[0].scores, (std::vector<int>{9, 5, 2, 2}));
    EXPECT_NEAR(reports[0].seconds, 3.0f, 0.5f / 60) << "the countdown ends on the frame its seconds have passed";
    game->EndGame();  // a subclass reaching the base end again
    EXPECT_EQ(reports.size(), 1u);

    // Ended without a start (the test-win button): no match seconds.
    TearDown();
    // The list of reports is a local and survives the rebuild, so the second match is expected at
    // index 1.
    SetUp();
    MatchServices::ReportMatchEnd = [&](const MatchResult& r) { reports.push_back(r); };
    Users(2, false);
    BuildGame();
    BuildBlocks();
    Run(1);
    Deliver();
    game->TestGameEnd();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].places, (std::vector<std::string>{"player2", "player1"}));
    EXPECT_EQ(reports[1].scores, (std::vector<int>{0, 0}));
    EXPECT_EQ(reports[1].seconds, 0.0f);
    // The hook writes to a list that ends with this test, and TearDown does not clear it.
    MatchServices::ReportMatchEnd = nullptr;
}

TEST_F(LifecycleTest, AutoplayDrivesEverySeatOnlyWhileTheMatchRuns) {
    // The switch is static and would stay on for later tests, so a destructor turns it off however
    // this test is left.
    struct Reset {
        ~Reset() { Autoplay::enabled = false; }
    } reset;
    Autoplay::enabled = true;
    // A fixed seed makes the random turns the same on each run.
    Random::InitState(3);
    Users(2, true);  // two humans and two filled seats: all four are driven
    BuildGame();
    BuildBlocks();
    Run(1);
    MiniGameData g = Record();
    g.PlayersFinishSortedType = PlayersFinishSortedType::None;
    Deliver(g);
    Run(60);
    // A full second before the start must bring no turn at all.
    for (Player* p : game->prepared) EXPECT_TRUE(p->GetComponent<RecordingControl>()->directions.empty());
    game->StartGame();
    Run(60 * 4);
    for (Player* p : game->prepared) {
        const auto& dirs = p->GetComponent<RecordingControl>()->directions;
        SCOPED_TRACE(p->Data()->PlayerId);
        // A turn at once, then one every 0.5 to 1.5 s.
        EXPECT_GE(dirs.size(), 3u);
        // The limits follow from 4 s of play: at the slowest pace turns come at 0, 1.5 and 3 s,
        // which makes 3, and at the fastest there is one at once plus 8 more, which makes 9.
        EXPECT_LE(dirs.size(), 9u);
    }
}

}  // namespace
