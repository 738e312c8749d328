/*
 * Drives an EndGameChecker through whole matches and checks when it ends, in what order it places
 * the players and which of them share a place. Make builds a checker from a record made by Game,
 * counts its end events in ends and seats light players whose finish events are counted by seat.
 * The tests then finish players by id, or step frames until a TIMER countdown runs out, and read
 * FinishedPlayers and Places, two lists that match index by index. Table-driven tests call SetUp
 * and TearDown around each case, so a checker does not outlive its case.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "PartyTestSupport.h"
#include "party/EndGameChecker.h"
#include "party/GameplayPlayerData.h"
#include "party/TimerRanking.h"

using namespace party_test;

namespace {

// With the default arguments the record has no TIMER element, so such a match can end by finishes
// alone. A timed test has to pass both the element and its seconds. The lives test counts on the 3
// lives set here.
MiniGameData Game(PlayersFinishSortedType sort, std::vector<GameEndChecker> elements = {}, int seconds = 0) {
    MiniGameData g;
    g.Name = "test";
    g.PlayersFinishSortedType = sort;
    g.ElementsForUI = std::move(elements);
    g.Lives = 3;
    g.Score = 0;
    g.Seconds = seconds;
    return g;
}

struct CheckerTest : PartyFixture {
    std::unique_ptr<EndGameChecker> checker;
    // Both counters belong to the test object and outlast a case, so a loop that checks them has
    // to reset them itself.
    int ends = 0;
    std::vector<int> finishedCalls = std::vector<int>(4, 0);

    // Subscribes to OnEndGame before the players join, so that no end goes uncounted. Seats fill
    // from index 0, which has the id player1: with two players, player3 is as unknown to the
    // checker as a made-up id.
    void Make(const MiniGameData& g, int players = 4) {
        checker = std::make_unique<EndGameChecker>(g);
        checker->OnEndGame.Add([this] { ++ends; });
        for (int i = 0; i < players; ++i) {
            Player* p = LightPlayer(i);
            // The seat index is captured by value, because the handler runs after the loop and
            // must still count for its own seat.
            p->OnFinished.Add([this, i] { ++finishedCalls[i]; });
            checker->AddedPlayer(p);
        }
    }
    void TearDown() override {
        // The checker works with pointers to players the fixture made, so it is released before
        // the base class tears down.
        checker.reset();
        PartyFixture::TearDown();
    }
};

// Covers the finishing rules with no timer involved. In the elimination case player2, player4 and
// player1 drop out and the end itself finishes player3; Reverse then turns 2, 4, 1, 3 into 3, 1,
// 4, 2. With None the list stays in order of arrival, so whoever is left over comes last.
TEST_F(CheckerTest, EndConditionsAndPlaceOrder) {
    struct Finish {
        const char* id;
        // The end condition travels with each finish: the match ends when this many players or
        // fewer are left. With a single player and a value of 1 the first finish leaves 0, which
        // also ends it.
        int countLeft;
    };
    struct Case {
        const char* name;
        PlayersFinishSortedType sort;
        int players;
        std::vector<Finish> finishes;
        std::vector<int> endsAfter;  // ends counted after each finish
        std::vector<std::string> places;
    } cases[] = {
        {"elimination: third drop-out ends, survivor first", PlayersFinishSortedType::Reverse, 4,
         {{"player2", 1}, {"player4", 1}, {"player1", 1}}, {0, 0, 1}, {"player3", "player1", "player4", "player2"}},
        {"race: arrival order, last runner placed last", PlayersFinishSortedType::None, 4,
         {{"player3", 1}, {"player1", 1}, {"player4", 1}}, {0, 0, 1}, {"player3", "player1", "player4", "player2"}},
        {"one player: the first finish ends the match", PlayersFinishSortedType::None, 1, {{"player1", 1}}, {1}, {"player1"}},
        {"end condition 0: everyone must finish", PlayersFinishSortedType::None, 3,
         {{"player2", 0}, {"player1", 0}, {"player3", 0}}, {0, 0, 1}, {"player2", "player1", "player3"}},
        {"end condition 2: ends with two left", PlayersFinishSortedType::Reverse, 4,
         {{"player1", 2}, {"player2", 2}}, {0, 1}, {"player4", "player3", "player2", "player1"}},
        {"finished twice and unknown ids change nothing", PlayersFinishSortedType::None, 3,
         {{"player1", 1}, {"player1", 1}, {"nobody", 1}, {"player4", 1}, {"player3", 1}}, {0, 0, 0, 0, 1},
         {"player1", "player3", "player2"}},
        {"after the end nobody is found", PlayersFinishSortedType::None, 2, {{"player2", 1}, {"player1", 1}}, {1, 1},
         {"player2", "player1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already called SetUp once and will call TearDown once more at the end, so both
        // have to bear being run twice in a row.
        SetUp();
        ends = 0;
        finishedCalls.assign(4, 0);
        Make(Game(c.sort), c.players);
        for (std::size_t i = 0; i < c.finishes.size(); ++i) {
            // Has to be read before the finish, which takes the player off the living list. A
            // repeated id, an unknown id or a finish after the end is then expected to return
            // null.
            const bool wasLiving = checker->GetPlayer(c.finishes[i].id) != nullptr;
            Player* got = checker->PlayerToFinished(c.finishes[i].id, c.finishes[i].countLeft);
            EXPECT_EQ(got != nullptr, wasLiving) << "finish #" << i;
            EXPECT_EQ(ends, c.endsAfter[i]) << "finish #" << i;
        }
        EXPECT_TRUE(checker->IsEndGame());
        EXPECT_TRUE(checker->LivedPlayers().empty());
        EXPECT_EQ(Ids(checker->FinishedPlayers()), c.places);
        // Exactly one event per seat, also for players finished by the end rather than by a call,
        // and for an id that was finished twice.
        for (int s = 0; s < c.players; ++s) EXPECT_EQ(finishedCalls[s], 1) << "seat " << s + 1;
        TearDown();
    }
}

// Sorting by score must be stable over the finishing order. With scores 5, 9, 5, 1 and player3 and
// player4 out early, the finishing order is 3, 4, 1, 2 and the sorted one 2, 3, 1, 4. Player3 and
// player1 both have 5 points but get places 2 and 3, since a place is shared just between equals
// who were both still in at the timer.
TEST_F(CheckerTest, BestScoreSortsHighestFirstAndKeepsFinishingOrderOnTies) {
    struct Case {
        const char* name;
        std::vector<int> scores;           // per seat
        std::vector<const char*> before;   // finished before the timer, in order
        std::vector<std::string> places;
        // Shared places use up the ones behind them: two players in second place are followed by
        // place 4, not 3.
        std::vector<int> ranks;
    } cases[] = {
        {"distinct scores", {1, 7, 3, 5}, {}, {"player2", "player4", "player3", "player1"}, {1, 2, 3, 4}},
        {"equal scores at the timer share their place", {5, 9, 5, 1}, {}, {"player2", "player1", "player3", "player4"},
         {1, 2, 2, 4}},
        {"everyone equal at the timer", {3, 3, 3, 3}, {}, {"player1", "player2", "player3", "player4"}, {1, 1, 1, 1}},
        {"an earlier finish keeps its order on a tie", {5, 9, 5, 1}, {"player3", "player4"},
         {"player2", "player3", "player1", "player4"}, {1, 2, 3, 4}},
        {"negative scores last", {-2, 0, 0, -1}, {}, {"player2", "player3", "player4", "player1"}, {1, 1, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Make(Game(PlayersFinishSortedType::BestScore, {GameEndChecker::TIMER}, 1));
        for (int s = 0; s < 4; ++s)
            checker->GetGameplayPlayerData("player" + std::to_string(s + 1))->IncScore(c.scores[s]);
        // A count of 0 keeps the match open after these finishes, because two of the four players
        // are still in. The timer has to be what ends it.
        for (const char* id : c.before) checker->PlayerToFinished(id, 0);
        checker->StartGame();
        // One frame more than the single second on the timer.
        Run(61);
        ASSERT_TRUE(checker->IsEndGame());
        EXPECT_EQ(Ids(checker->FinishedPlayers()), c.places);
        EXPECT_EQ(checker->Places(), c.ranks);
        TearDown();
    }
}

// At the timer nobody still standing is placed above another by seat: they share the place they
// reach, and whoever went out before keeps the place the rules give.
TEST_F(CheckerTest, SurvivorsAtTheTimerShareThePlaceTheyReach) {
    struct Case {
        const char* name;
        PlayersFinishSortedType sort;
        int players;
        std::vector<const char*> out;  // finished before the timer, in order
        std::vector<std::string> places;
        std::vector<int> ranks;
    } cases[] = {
        {"four survivors", PlayersFinishSortedType::Reverse, 4, {}, {"player4", "player3", "player2", "player1"}, {1, 1, 1, 1}},
        {"three survivors of four", PlayersFinishSortedType::Reverse, 4, {"player2"},
         {"player4", "player3", "player1", "player2"}, {1, 1, 1, 4}},
        {"three survivors of three", PlayersFinishSortedType::Reverse, 3, {}, {"player3", "player2", "player1"}, {1, 1, 1}},
        {"two survivors after two drop-outs", PlayersFinishSortedType::Reverse, 4, {"player1", "player3"},
         {"player4", "player2", "player3", "player1"}, {1, 1, 3, 4}},
        {"race: three still running share the last place", PlayersFinishSortedType::None, 4, {"player3"},
         {"player3", "player1", "player2", "player4"}, {1, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Make(Game(c.sort, {GameEndChecker::TIMER}, 2), c.players);
        checker->StartGame();
        EXPECT_TRUE(checker->Places().empty()) << "no places before the end";
        // With a count of 1, even two drop-outs of four leave two players and the match goes on.
        // In that case the timer adds player2 and player4 to the list 1, 3, and Reverse gives 4,
        // 2, 3, 1 with places 1, 1, 3, 4.
        for (const char* id : c.out) checker->PlayerToFinished(id, 1);
        ASSERT_FALSE(checker->IsEndGame());
        Run(121);
        ASSERT_TRUE(checker->IsEndGame());
        EXPECT_EQ(Ids(checker->FinishedPlayers()), c.places);
        EXPECT_EQ(checker->Places(), c.ranks);
        TearDown();
    }
}

// Games that rank their survivors by a measure of their own at the timer: equal measures share.
TEST_F(CheckerTest, TimerRankingSharesOnlyWhatItsMeasureCannotTellApart) {
    struct Case {
        const char* name;
        // Under Reverse a lower measure ends up further back. For 7, 5, 2, 7 the finishing order
        // is player3, player2, player1, player4; reversed, player4 and player1 lead and share
        // place 1, and player2 follows in place 3.
        std::vector<int> measure;  // per seat, lower is finished first
        std::vector<std::string> places;
        std::vector<int> ranks;
    } cases[] = {
        {"distinct", {4, 1, 3, 2}, {"player1", "player3", "player4", "player2"}, {1, 2, 3, 4}},
        {"two equal in the middle", {2, 5, 2, 7}, {"player4", "player2", "player3", "player1"}, {1, 2, 3, 3}},
        {"two equal at the top", {7, 5, 2, 7}, {"player4", "player1", "player2", "player3"}, {1, 1, 3, 4}},
        {"all equal", {1, 1, 1, 1}, {"player4", "player3", "player2", "player1"}, {1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Make(Game(PlayersFinishSortedType::Reverse, {GameEndChecker::TIMER}, 1));
        std::map<std::string, int> measure;
        for (int s = 0; s < 4; ++s) measure["player" + std::to_string(s + 1)] = c.measure[s];
        TimerRanking ranking;
        // The comparison runs when the timer ends, so it reads the map by reference and the map
        // has to live until then. Two players for whom neither comparison is true count as equal
        // and share a place.
        ranking.Attach(checker.get(), [&](const Player* a, const Player* b) {
            return measure[a->Data()->PlayerId] < measure[b->Data()->PlayerId];
        });
        checker->StartGame();
        Run(61);
        ASSERT_TRUE(checker->IsEndGame());
        EXPECT_EQ(Ids(checker->FinishedPlayers()), c.places);
        EXPECT_EQ(checker->Places(), c.ranks);
        // Detached while the checker still exists, because TearDown destroys it.
        ranking.Detach();
        TearDown();
    }
}

// Follows a 3 second countdown through a pause. The steps report the seconds left after each whole
// second, so they read 2, 1, 0, and the step to 0 is also the end of the match.
TEST_F(CheckerTest, CountdownStepsEverySecondOfGameTimeAndStopsWhilePaused) {
    Make(Game(PlayersFinishSortedType::None, {GameEndChecker::TIMER}, 3), 2);
    std::vector<std::pair<int, float>> steps;
    checker->OnRefreshTimer.Add([&](int left) { steps.emplace_back(left, Time::time()); });
    Run(30);  // not started: nothing runs
    checker->StartGame();
    const float start = Time::time();
    Run(90);  // 1.5 s
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].first, 2);
    // The step falls on a frame, not on the exact second, hence a tolerance of one and a half
    // frames.
    EXPECT_NEAR(steps[0].second - start, 1.0f, 1.5f / 60);

    Time::setTimeScale(0.0f);
    Run(300);  // 5 s of real time while paused
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_FALSE(checker->IsEndGame());

    Time::setTimeScale(1.0f);
    // Together with the 1.5 s before the pause this makes about 3.17 s of game time, enough for
    // the two remaining steps.
    Run(100);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[1].first, 1);
    EXPECT_EQ(steps[2].first, 0);
    EXPECT_NEAR(steps[2].second - steps[1].second, 1.0f, 1.5f / 60);
    EXPECT_TRUE(checker->IsEndGame());
    EXPECT_EQ(ends, 1);
    Run(120);
    EXPECT_EQ(steps.size(), 3u) << "no step after the end";
}

// Rounding in the summed frame times must not cost or gain a frame over a full minute. At 144 fps
// the last step has to come on frame 8640 exactly, and each earlier one on a multiple of 144.
TEST_F(CheckerTest, ASixtySecondTimerEndsOnTheFrameAtWhichSixtySecondsHavePassed) {
    for (int fps : {30, 60, 144}) {
        SCOPED_TRACE(std::to_string(fps) + " fps");
        SetUp();
        ends = 0;
        Make(Game(PlayersFinishSortedType::Reverse, {GameEndChecker::TIMER}, 60), 2);
        std::vector<int> stepFrames;
        int frame = 0;
        checker->OnRefreshTimer.Add([&](int) { stepFrames.push_back(frame); });
        checker->StartGame();
        const float dt = 1.0f / static_cast<float>(fps);
        // The bound of 62 seconds makes a countdown that does not end fail the assertion below
        // instead of hanging. The loop raises frame once more after the end, so the checks use the
        // frames noted by the handler.
        for (frame = 1; frame <= 62 * fps && !checker->IsEndGame(); ++frame) Run(1, dt);
        ASSERT_TRUE(checker->IsEndGame());
        EXPECT_EQ(stepFrames.back(), 60 * fps) << "the match ends with the last step";
        std::vector<int> wholeSeconds;
        for (int s = 1; s <= 60; ++s) wholeSeconds.push_back(s * fps);
        EXPECT_EQ(stepFrames, wholeSeconds) << "every step on the frame its second has passed";
        TearDown();
    }
}

TEST_F(CheckerTest, ASecondStartRunsNoSecondCountdown) {
    Make(Game(PlayersFinishSortedType::None, {GameEndChecker::TIMER}, 3), 2);
    std::vector<std::pair<int, int>> steps;  // seconds left, frame
    int frame = 0;
    checker->OnRefreshTimer.Add([&](int left) { steps.emplace_back(left, frame); });
    checker->StartGame();
    for (frame = 1; frame <= 60 * 4; ++frame) {
        // Half a second into the countdown. A restarted one would first step on frame 90, and a
        // parallel one would add steps of its own to the list.
        if (frame == 31) checker->StartGame();
        Run(1);
    }
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{2, 60}, {1, 120}, {0, 180}}));
    EXPECT_EQ(ends, 1);
}

TEST_F(CheckerTest, CountdownOnlyWithTimerAndCancelledByAnEarlierEnd) {
    struct Case {
        const char* name;
        std::vector<GameEndChecker> elements;
        bool finishEarly;
        std::size_t steps;
    } cases[] = {
        {"no TIMER: no countdown", {GameEndChecker::SCORE, GameEndChecker::LIVES}, false, 0},
        {"TIMER runs to zero", {GameEndChecker::TIMER}, false, 2},
        {"ended by the rules first: countdown stops", {GameEndChecker::TIMER}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ends = 0;
        Make(Game(PlayersFinishSortedType::None, c.elements, 2), 2);
        int steps = 0;
        checker->OnRefreshTimer.Add([&](int) { ++steps; });
        checker->StartGame();
        EXPECT_TRUE(checker->IsStartGame());
        // Finishing one of two players ends the match before the first second is over, so not even
        // one step may follow in the four seconds below.
        if (c.finishEarly) checker->PlayerToFinished("player1");
        Run(60 * 4);
        EXPECT_EQ(static_cast<std::size_t>(steps), c.steps);
        EXPECT_EQ(checker->IsEndGame(), c.finishEarly || c.steps > 0);
        // The case without a TIMER does not end at all, so zero ends is valid too.
        EXPECT_LE(ends, 1);
        TearDown();
    }
}

// Losing lives changes the record and raises OnChange, but the match goes on until someone
// finishes the player. A game that wants zero lives to knock a player out has to call
// PlayerToFinished itself.
TEST_F(CheckerTest, LivesAreTakenButNeverFinishOnTheirOwn) {
    Make(Game(PlayersFinishSortedType::Reverse, {GameEndChecker::LIVES}), 2);
    auto* rec = checker->GetGameplayPlayerData("player1");
    ASSERT_NE(rec, nullptr);
    std::vector<GameEndChecker> changes;
    rec->OnChange.Add([&](GameEndChecker t) { changes.push_back(t); });
    EXPECT_EQ(rec->Lives, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(checker->IsEndLives("player1"));
        checker->DecreaseLive("player1");
    }
    EXPECT_EQ(rec->Lives, 0);
    EXPECT_TRUE(checker->IsEndLives("player1"));
    EXPECT_NE(checker->GetPlayer("player1"), nullptr) << "zero lives does not finish";
    EXPECT_FALSE(checker->IsEndGame());
    rec->IncScore(4);
    EXPECT_EQ(rec->Score, 4);
    EXPECT_EQ(changes, (std::vector<GameEndChecker>{GameEndChecker::LIVES, GameEndChecker::LIVES, GameEndChecker::LIVES,
                                                     GameEndChecker::SCORE}));

    checker->DecreaseLive("nobody");  // ignored
    // An id that is not among the living counts as out of lives, so a caller cannot tell it from a
    // player who has used them up.
    EXPECT_TRUE(checker->IsEndLives("nobody"));
    EXPECT_EQ(checker->GetGameplayPlayerData("nobody"), nullptr);

    checker->PlayerToFinished("player1");
    EXPECT_TRUE(checker->IsEndGame());
    // Player2 still has all 3 lives; the answer comes from the player having left the living list
    // when the match ended.
    EXPECT_TRUE(checker->IsEndLives("player2")) << "after the end nobody is still playing";
}

// Three different values, so that a mix-up between the fields would show.
TEST(GameplayPlayerDataTest, StartsFromTheMatchDescription) {
    MiniGameData g;
    g.Lives = 2;
    g.Score = 10;
    g.Seconds = 45;
    GameplayPlayerData d(g);
    EXPECT_EQ(d.Lives, 2);
    EXPECT_EQ(d.Score, 10);
    EXPECT_EQ(d.Seconds, 45);
}

}  // namespace
