// The tap race: taps push runners along their lanes, arrivals are finished one per frame in the
// living list's order, and whole autoplay races always end with every runner placed.
#include <algorithm>

#include "SmallGamesSupport.h"
#include "engine/anim/Animator.h"
#include "framework/log/Log.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "minigames/runnertap/RunnerTapMiniGame.h"
#include "minigames/runnertap/RunnerTapScene.h"
#include "minigames/runnertap/RunnerTapUserControl.h"

using namespace smallgames_test;
using MiniGame::RunnerTap::RunnerTapMiniGame;
using MiniGame::RunnerTap::RunnerTapUserControl;

namespace {

struct RunnerTapTest : Match {
    MiniGameData record = Record("RunnerTap");
    static void PlaceAt(Player* p, float z) {
        Vector3 at = p->transform()->position();
        at.z = z;
        Place(p, at);
    }
};

TEST_F(RunnerTapTest, ATapRunsForwardAndTheFigureStandsAFifthOfASecondAfterTheLastTap) {
    StartMatch(2, record);
    Player* p = Seat(0);
    Rigidbody* rb = p->GetComponent<Rigidbody>();
    Tap(0);
    EXPECT_EQ(rb->velocity(), Vector3(0, 0, RunnerTapUserControl::TAP_SPEED)) << "replaces whatever it had";
    EXPECT_EQ(p->GetRagdoll()->CurrentAnimation(), Animator::StringToHash("run"));
    Run(11);  // 0.183 s
    EXPECT_EQ(p->GetRagdoll()->CurrentAnimation(), Animator::StringToHash("run"));
    Run(2);  // past 0.2 s
    EXPECT_EQ(p->GetRagdoll()->CurrentAnimation(), Animator::StringToHash("stay"));
    EXPECT_GT(p->transform()->position().z, MiniGame::RunnerTap::START_Z + 0.05f);

    // Taps at least every 0.2 s keep the run going.
    for (int i = 0; i < 6; ++i) {
        Tap(0);
        Run(10);
        EXPECT_EQ(p->GetRagdoll()->CurrentAnimation(), Animator::StringToHash("run")) << i;
    }
}

// One player against the computer: the bots race and their blocks say "BOT"; the player's seat,
// left idle, shows no mark and comes last before the clock.
TEST_F(RunnerTapTest, OnePlayersBotsRaceAndTheirBlocksSaySo) {
    game = Open<BaseMiniGame>("RunnerTap", smallgames_test::SceneBuilder("RunnerTap"), 1, record, [](BaseMiniGame*) {
        auto& user = UserDataController::Instance();
        user.SetResource(Constants::RES_SINGLE_PLAYER, 1);
        user.SetResource(Constants::RES_USE_BOTS, 1);
    });
    ASSERT_NE(game, nullptr);
    game->StartGame();
    RunSeconds(5);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(Block(i), nullptr);
        const auto& marks = Block(i)->_computerMarks;
        ASSERT_FALSE(marks.empty());
        const bool shown = std::any_of(marks.begin(), marks.end(), [](GameObject* m) { return m && m->activeSelf(); });
        EXPECT_EQ(shown, i > 0) << "seat " << i + 1;
    }
    const float seconds = RunToEnd(static_cast<float>(record.Seconds) + 5.0f);
    const std::vector<std::string> places = ExpectEverySeatPlacedOnce(4);
    ASSERT_EQ(places.size(), 4u);
    EXPECT_EQ(places.back(), "player1");
    EXPECT_LT(seconds, static_cast<float>(record.Seconds));
}

TEST_F(RunnerTapTest, TapsBeforeTheStartMoveNobody) {
    LoadMatch(2, record);
    const float z = Seat(0)->transform()->position().z;
    Tap(0);
    Run(30);
    EXPECT_NEAR(Seat(0)->transform()->position().z, z, 1e-3f);
}

TEST_F(RunnerTapTest, RunnersArrivingInOneFrameAreFinishedInConsecutiveFramesInLivingOrder) {
    StartMatch(4, record);
    auto* race = static_cast<RunnerTapMiniGame*>(game);
    std::vector<std::pair<std::string, int>> finished;
    for (int i = 0; i < 4; ++i)
        Seat(i)->OnFinished.Add([&finished, i] { finished.emplace_back(SeatId(i), Time::frameCount()); });
    // Seats 3 and 2 cross together, the later seat further ahead.
    PlaceAt(Seat(2), race->FinishZ() + 0.5f);
    PlaceAt(Seat(1), race->FinishZ() + 0.1f);
    Run(3);
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[0].first, "player2");
    EXPECT_EQ(finished[1].first, "player3");
    EXPECT_EQ(finished[1].second, finished[0].second + 1);
    EXPECT_FALSE(Checker().IsEndGame());
    // The third arrival leaves one runner: the race ends, the last runner placed last.
    PlaceAt(Seat(3), race->FinishZ());
    Run(2);
    ASSERT_TRUE(Checker().IsEndGame());
    EXPECT_EQ(Places(), (std::vector<std::string>{"player2", "player3", "player4", "player1"}));
}

TEST_F(RunnerTapTest, TheCountdownRanksTheRunnersStillOnTheTrackByDistance) {
    MiniGameData r = record;
    r.Seconds = 2;
    ASSERT_TRUE(r.ContainsUiElement(GameEndChecker::TIMER)) << "a race nobody finishes still ends";
    StartMatch(3, r);
    PlaceAt(Seat(0), -2.0f);
    PlaceAt(Seat(1), 4.0f);
    PlaceAt(Seat(2), 1.0f);
    PlayUntilEnd(4.0f);
    ASSERT_TRUE(Checker().IsEndGame());
    EXPECT_EQ(Places(), (std::vector<std::string>{"player2", "player3", "player1"}));
}

TEST_F(RunnerTapTest, ARaceWithoutAFinishLineSaysSoAndDoesNotCrash) {
    StartMatch(2, record);
    auto* race = static_cast<RunnerTapMiniGame*>(game);
    race->_someFinish = nullptr;
    Tap(0);
    Run(30);
    EXPECT_FALSE(Checker().IsEndGame());
}

TEST_F(RunnerTapTest, AutoplayRacesEndWithEveryRunnerPlacedAndLastLikeRealOnes) {
    PlayAutoplaySeries(record, {2, 3, 4}, {1, 2, 3});
}

}  // namespace
