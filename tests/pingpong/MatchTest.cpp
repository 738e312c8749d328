// Whole ping-pong matches on autoplay: every match ends, every seat is placed once, and not
// always by the same winner.
#include "PingPongTestSupport.h"

using namespace pingpong_test;

namespace {

using MatchTest = PingPongMatch;

// Ten seeds of two, three and four players; a four-player match lasts from half a minute to
// the clock.
TEST_F(MatchTest, AutoplayMatchesEndWithEverySeatPlacedOnce) {
    const int winners = PlayAutoplayMatches(10, PingPongRecord().Seconds + 3.0f, [this](int players) { Start(players); });
    if (!SanitizerBuild()) {
        EXPECT_GT(winners, 1) << "autoplay matches have more than one winner";
    }
    for (const auto& [players, seconds] : playedSeconds)
        if (players == 4) {
            EXPECT_GE(seconds, 30.0f);
            EXPECT_LE(seconds, PingPongRecord().Seconds + 0.1f);
        }
}

TEST_F(MatchTest, TheShippedRecordPlaysWithJoysticksLivesAndAClock) {
    const MiniGameData g = PingPongRecord();
    EXPECT_EQ(g.SceneName, "PingPong");
    EXPECT_EQ(g.ControlType, UserControlType::JOYSTICK);
    EXPECT_EQ(g.PlayersFinishSortedType, PlayersFinishSortedType::Reverse);
    EXPECT_GT(g.Lives, 0);
    EXPECT_TRUE(g.ContainsUiElement(GameEndChecker::LIVES));
    EXPECT_TRUE(g.ContainsUiElement(GameEndChecker::TIMER)) << "players who never miss still see an end";
    EXPECT_GE(g.Seconds, 30);
    EXPECT_LE(g.Seconds, 118) << "ends inside two minutes even a step late each second";
}

}  // namespace
