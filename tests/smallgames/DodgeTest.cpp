// Dodge: a tap jumps, the sweeping bar knocks out whoever it touches (once), a well-timed jump
// clears it, and autoplay matches end with the last one standing first.
#include "SmallGamesSupport.h"
#include "minigames/dodge/DodgeBar.h"
#include "minigames/dodge/DodgeMiniGame.h"
#include "minigames/dodge/DodgeUserControl.h"

using namespace smallgames_test;
using MiniGame::Dodge::DodgeBar;
using MiniGame::Dodge::DodgeMiniGame;
using MiniGame::Dodge::DodgeUserControl;

namespace {

struct DodgeTest : Match {
    MiniGameData record = Record("Dodge");
    DodgeBar* Bar() const { return static_cast<DodgeMiniGame*>(game)->Bar(); }
};

TEST_F(DodgeTest, ATapJumpsFromTheGroundOnly) {
    StartMatch(2, record);
    Bar()->Stop();
    Run(20);  // settle
    Rigidbody* rb = Seat(0)->GetComponent<Rigidbody>();
    ASSERT_TRUE(Seat(0)->GetComponent<DodgeUserControl>()->IsGrounded());
    Tap(0);
    EXPECT_FLOAT_EQ(rb->velocity().y, DodgeUserControl::JUMP_SPEED);
    Run(12);
    const float vy = rb->velocity().y;
    Tap(0);  // in the air: no second push
    EXPECT_FLOAT_EQ(rb->velocity().y, vy);
    EXPECT_GT(rb->position().y, Bar()->Top());
    Run(90);
    EXPECT_TRUE(Seat(0)->GetComponent<DodgeUserControl>()->IsGrounded()) << "lands again";
    Tap(0);
    EXPECT_FLOAT_EQ(rb->velocity().y, DodgeUserControl::JUMP_SPEED);
}

TEST_F(DodgeTest, TheBarArrivesWhenItSaysAndAHitFinishesOnce) {
    StartMatch(3, record);
    // The seat the arm reaches first.
    Player* p = Seat(0);
    for (int i = 1; i < 3; ++i)
        if (Bar()->SecondsUntilOver(Seat(i)->transform()->position()) < Bar()->SecondsUntilOver(p->transform()->position()))
            p = Seat(i);
    int finishes = 0;
    p->OnFinished.Add([&] { ++finishes; });
    const float predicted = Bar()->SecondsUntilOver(p->transform()->position());
    const float start = Time::time();
    while (!p->IsDead() && Time::time() - start < predicted + 1.0f) Run(1);
    ASSERT_TRUE(p->IsDead());
    Bar()->Stop();
    // The bar reached the body's edge a little before its centre.
    EXPECT_NEAR(Time::time() - start, predicted, 0.1f);
    // A second touch of the fallen figure counts for nothing.
    static_cast<DodgeMiniGame*>(game)->OnBarHit(p);
    Run(1);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(Checker().FinishedPlayers().size(), 1u);
    EXPECT_FALSE(Checker().IsEndGame());
}

TEST_F(DodgeTest, AJumpAFewTenthsAheadClearsTheBar) {
    StartMatch(2, record);
    // Both seats jump each pass 0.3 s before the arm arrives, for ten seconds of a speeding bar.
    for (int f = 0; f < 600; ++f) {
        for (int i = 0; i < 2; ++i)
            if (Player* p = Seat(i); p && Bar()->SecondsUntilOver(p->transform()->position()) <= 0.3f) Tap(i);
        Run(1);
    }
    EXPECT_FALSE(Body(0)->IsDead());
    EXPECT_FALSE(Body(1)->IsDead());
    EXPECT_FALSE(Checker().IsEndGame());
}

TEST_F(DodgeTest, WithoutABarTheMatchSaysSoAndRunsOnItsTimer) {
    MiniGameData r = record;
    r.Seconds = 2;
    LoadMatch(2, r);
    static_cast<DodgeMiniGame*>(game)->_bar = nullptr;
    game->StartGame();
    PlayUntilEnd(4.0f);
    EXPECT_TRUE(Checker().IsEndGame());
}

TEST_F(DodgeTest, AutoplayMatchesEndWithTheLastOneStandingFirst) {
    std::set<std::string> winners;
    PlayAutoplaySeries(record, {2, 3, 4}, {1, 2, 3, 4}, [&](int players, float seconds) {
        if (players == 4 && !Places().empty()) winners.insert(Places().front());
        // Before the countdown, everyone but the winner fell to the bar.
        int fallen = 0;
        for (Player* b : Bodies()) fallen += b->IsDead() ? 1 : 0;
        if (seconds < static_cast<float>(record.Seconds) - 1.0f) {
            EXPECT_EQ(fallen, players - 1);
        }
    });
    if (!SlowBuild()) {
        EXPECT_GE(winners.size(), 2u) << "autoplay outcomes vary";
    }
}

}  // namespace
