// The tournament: the picks (order, take-backs, switching the mode) and the tournament played from
// them (games in picking order with the same seats, scoring, the end, leaving, refusals).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/scenes/AppDataInit.h"
#include "framework/analytics/AnalyticsSink.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "party/MatchResult.h"
#include "party/MatchServices.h"
#include "party/data/MiniGameData.h"
#include "party/tournament/TournamentController.h"
#include "storage/StorageTest.h"

namespace {

using Names = std::vector<std::string>;
using org::quorvel::framework::services::AnalyticsSink;

// The controller is a singleton and the tests subscribe lambdas that capture locals by reference.
// Resetting at both ends keeps picks and subscriptions from reaching into another test.
struct TournamentTest : ::testing::Test {
    void SetUp() override { TournamentController::ResetInstance(); }
    void TearDown() override { TournamentController::ResetInstance(); }
    static TournamentController& T() { return TournamentController::Instance(); }
};

// RefreshMiniGames is a toggle: a new name is appended and a name already picked is removed. An
// index is therefore a position in the current order and shifts down when an earlier pick goes.
TEST_F(TournamentTest, PicksKeepTheirOrderAndTakeBacksMoveLaterOnesUp) {
    std::vector<Names> seen;
    T().OnRefreshMiniGames.Add([&](const Names& games) { seen.push_back(games); });
    T().EnabledTournament(true);
    for (const char* g : {"A", "B", "C"}) T().RefreshMiniGames(g);
    T().RefreshMiniGames("A");
    EXPECT_EQ(T().Games(), (Names{"B", "C"}));
    EXPECT_EQ(T().IndexOf("B"), 0);
    EXPECT_EQ(T().IndexOf("C"), 1);
    T().RefreshMiniGames("B");  // the same game twice is a take-back
    EXPECT_EQ(T().Games(), (Names{"C"}));
    EXPECT_EQ(T().CountMiniGames(), 1);
    // One notification per call, each with the complete list: A, then A B, then A B C, then B C,
    // then C.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[2], (Names{"A", "B", "C"}));
}

// Emptying the picks raises no OnRefreshMiniGames, so a listener that shows them must also react
// to OnEnabledTournament. The single refresh counted here is the pick of A.
TEST_F(TournamentTest, SwitchingOffEmptiesThePicksQuietly) {
    int refreshes = 0;
    std::vector<bool> modes;
    T().OnRefreshMiniGames.Add([&](const Names&) { ++refreshes; });
    T().OnEnabledTournament.Add([&](bool on) { modes.push_back(on); });
    T().EnabledTournament(true);
    T().RefreshMiniGames("A");
    T().EnabledTournament(false);
    EXPECT_FALSE(T().IsEnabled());
    EXPECT_EQ(refreshes, 1);
    T().EnabledTournament(true);
    EXPECT_EQ(T().CountMiniGames(), 0);
    EXPECT_EQ(modes, (std::vector<bool>{true, false, true}));
}

// A catalogue of three playable games and two that cannot be played; match starts are recorded
// instead of loading scenes.
struct TournamentRunTest : storage_test::StorageTest {
    void SetUp() override {
        StorageTest::SetUp();
        TournamentController::ResetInstance();
        UserDataController::ResetInstance();
        // The last two names fail for different reasons: Grey has a scene but is not available,
        // while NoScene is available but has an empty scene name.
        for (const char* name : {"A", "B", "C", "Grey", "NoScene"}) {
            MiniGameData g;
            g.Name = name;
            g.SceneName = std::string(name) == "NoScene" ? "" : std::string("Scene") + name;
            g.IsAvailable = std::string(name) != "Grey";
            catalogue_.MiniGames.push_back(g);
        }
        const GameCatalogues& c = PackagedCatalogues();
        // The user data controller is handed the address of a fixture member, so the catalogue is
        // filled first and TearDown resets the controller before the fixture goes away.
        UserDataController::Instance().Init(&catalogue_, c.players, c.resources);
        // This hook is static and captures the fixture, so TearDown must clear it or a later match
        // start would call into a destroyed object. It notes the game and the player count as they
        // stand at the moment of the start.
        MatchServices::LoadScenes = [this](const std::string&, const std::string&, const MatchServices::Table& table) {
            const MiniGameData* g = MatchServices::MiniGameDataFrom(&table);
            starts_.push_back(g ? g->Name : "?");
            seats_.push_back(UserDataController::Instance().GetResourceValue(Constants::RES_USERS_COUNT));
        };
    }
    void TearDown() override {
        MatchServices::LoadScenes = nullptr;
        TournamentController::ResetInstance();
        UserDataController::ResetInstance();
        StorageTest::TearDown();
    }
    static TournamentController& T() { return TournamentController::Instance(); }
    // Places run from the winner down, and the scoring depends on that order.
    static MatchResult Result(const std::string& game, Names places) {
        MatchResult r;
        r.game = game;
        r.places = std::move(places);
        return r;
    }
    // Flushes first so that queued events are in the file. If there is no file the result is an
    // empty string, and searches in it find nothing.
    std::string Analytics() {
        AnalyticsSink::Instance().Flush();
        std::ifstream in(PathOf(std::string(AnalyticsSink::FILENAME)));
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    MiniGamesData catalogue_;
    // Filled together by the load hook, so the same index in starts_ and seats_ describes the same
    // match start.
    Names starts_;
    std::vector<int> seats_;
};

// Follows a complete run: StartTournament launches the first pick, MatchEnded scores a game and
// moves on to the next, and PlayNext launches it. Scoring alone starts nothing, which lets a
// results screen stand between two games.
TEST_F(TournamentRunTest, StartPlaysThePicksInOrderWithTheSameSeatsAndScoresEachGame) {
    UserDataController::Instance().SetResource(Constants::RES_USERS_COUNT, 3);
    T().EnabledTournament(true);
    for (const char* g : {"C", "A", "B"}) T().RefreshMiniGames(g);
    std::vector<int> scored;
    int finished = 0;
    T().OnGameScored.Add([&](const TournamentRun& run) { scored.push_back(run.played); });
    T().OnFinished.Add([&](const TournamentRun&) { ++finished; });

    ASSERT_TRUE(T().StartTournament());
    // The list's mode going off (as the scene changes) leaves the tournament alone.
    T().EnabledTournament(false);
    ASSERT_NE(T().Run(), nullptr);
    EXPECT_EQ(T().Run()->games, (Names{"C", "A", "B"}));
    EXPECT_EQ(T().Run()->seats, 3);

    // A result counts only when its game is the current one. C is being played here, so this
    // report for A leaves played at 0.
    T().MatchEnded(Result("A", {"player1", "player2", "player3"}));  // not the tournament's game
    EXPECT_EQ(T().Run()->played, 0);
    T().MatchEnded(Result("C", {"player2", "player1", "player3"}));
    EXPECT_EQ(T().Run()->CurrentGame(), "A");
    ASSERT_TRUE(T().PlayNext());
    T().MatchEnded(Result("A", {"player3", "player1", "player2"}));
    ASSERT_TRUE(T().PlayNext());
    T().MatchEnded(Result("B", {"player1", "player3", "player2"}));
    EXPECT_FALSE(T().PlayNext()) << "nothing is left to play";
    T().MatchEnded(Result("B", {"player2", "player3", "player1"}));  // a late report changes nothing

    EXPECT_EQ(starts_, (Names{"C", "A", "B"}));
    EXPECT_EQ(seats_, (std::vector<int>{3, 3, 3}));
    // The listener sees the run after the game has been counted, so the first value is 1 and not
    // 0.
    EXPECT_EQ(scored, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(finished, 1);
    // player1: 2 + 2 + 3 = 7 with one win; player2: 3 + 1 + 1 = 5; player3: 1 + 3 + 2 = 6.
    const TournamentRun* run = T().Run();
    ASSERT_TRUE(run && run->IsFinished());
    EXPECT_EQ(run->champions, (Names{"player1"}));
    const auto table = run->standings.Table();
    ASSERT_EQ(table.size(), 3u);
    // The table is sorted by points, highest first: 7, 6 and 5.
    EXPECT_EQ(table[0].seat, "player1");
    EXPECT_EQ(table[0].points, 7);
    EXPECT_EQ(table[1].seat, "player3");
    EXPECT_EQ(table[2].points, 5);

    const std::string events = Analytics();
    // The events are matched as raw text, so the order of the parameters and the compact JSON form
    // are part of what is checked.
    EXPECT_NE(events.find(R"("name":"st_start_tournament","params":{"games":"C,A,B","count":3,"players":3})"),
              std::string::npos)
        << events;
    // The index counts from 1: A was the second game played.
    EXPECT_NE(events.find(R"("name":"st_end_tournament_game","params":{"name":"A","index":2,"winner":"player3"})"),
              std::string::npos)
        << events;
    EXPECT_NE(events.find(R"("name":"st_end_tournament","params":{"games":3,"champion":"player1","points":7})"),
              std::string::npos)
        << events;
}

// One player against the computer: the standings count four seats, every game starts with the
// one person and the bots fill the rest.
TEST_F(TournamentRunTest, OnePlayerWithBotsPlaysForFourSeats) {
    UserDataController::Instance().SetResource(Constants::RES_USERS_COUNT, 1);
    UserDataController::Instance().SetResource(Constants::RES_USE_BOTS, 1);
    T().EnabledTournament(true);
    for (const char* g : {"A", "B"}) T().RefreshMiniGames(g);
    ASSERT_TRUE(T().StartTournament());
    // The user count stays 1 while the tournament keeps four seats, so seats and humans are
    // tracked separately. The recorded starts below see the user count, 1 both times.
    EXPECT_EQ(T().Run()->seats, 4);
    EXPECT_EQ(T().Run()->humans, 1);
    T().MatchEnded(Result("A", {"player3", "player1", "player4", "player2"}));
    ASSERT_TRUE(T().PlayNext());
    EXPECT_EQ(seats_, (std::vector<int>{1, 1}));
    EXPECT_EQ(T().Run()->standings.Table().size(), 4u);
    // More people than seats is refused.
    EXPECT_FALSE(T().StartTournament({"A"}, 2, 3));
}

TEST_F(TournamentRunTest, WhatCannotBePlayedIsLeftOutOrRefused) {
    // One and five seats are refused, while the tests start tournaments with two, three and four.
    // Names that are unavailable, lack a scene or are not in the catalogue are dropped, and the
    // rest keep their given order, so B comes before A. If none remain, nothing starts.
    struct Case {
        const char* name;
        Names games;
        int seats;
        bool starts;
        Names played;
    } cases[] = {
        {"no games", {}, 2, false, {}},
        {"one seat", {"A"}, 1, false, {}},
        {"five seats", {"A"}, 5, false, {}},
        {"nothing playable", {"Grey", "NoScene", "Unknown"}, 2, false, {}},
        {"the playable ones", {"Grey", "B", "Unknown", "A"}, 4, true, {"B", "A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh controller, or a tournament started by an earlier case would
        // affect what IsRunning reports.
        TournamentController::ResetInstance();
        starts_.clear();
        EXPECT_EQ(T().StartTournament(c.games, c.seats), c.starts);
        EXPECT_EQ(T().IsRunning(), c.starts);
        if (c.starts) {
            EXPECT_EQ(T().Run()->games, c.played);
            // Starting launches just the first game; the second waits for PlayNext.
            EXPECT_EQ(starts_, (Names{c.played.front()}));
        } else {
            EXPECT_TRUE(starts_.empty());
        }
    }
}

TEST_F(TournamentRunTest, LeavingDropsTheStandingsAndANewTournamentStartsFromNothing) {
    ASSERT_TRUE(T().StartTournament({"A", "B"}, 2));
    T().MatchEnded(Result("A", {"player2", "player1"}));
    T().Leave();
    EXPECT_FALSE(T().IsRunning());
    EXPECT_EQ(T().Run(), nullptr);
    EXPECT_FALSE(T().PlayNext());
    int scored = 0;
    // Subscribed after the first game was scored, so any count would come from the report that
    // arrives after leaving.
    T().OnGameScored.Add([&](const TournamentRun&) { ++scored; });
    T().MatchEnded(Result("B", {"player2", "player1"}));
    EXPECT_EQ(scored, 0);
    // Leaving records how far the run got: one of two games had been scored.
    EXPECT_NE(Analytics().find(R"("name":"st_leave_tournament","params":{"played":1,"games":2})"), std::string::npos);

    ASSERT_TRUE(T().StartTournament({"B"}, 2));
    EXPECT_EQ(T().Run()->played, 0);
    // The run that was left had given points for game A, so zeros here show that the new standings
    // were built afresh.
    for (const TournamentSeat& s : T().Run()->standings.Seats()) EXPECT_EQ(s.points, 0);
}

}  // namespace
