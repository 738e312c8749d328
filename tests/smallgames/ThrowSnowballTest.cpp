// Throw snowball: a touch of the stick throws where the figure faces, a hit knocks the target
// down for a moment and scores once for the thrower, reloads and a missing hand ball are
// handled, and autoplay fights rank by hits.
#include "SmallGamesSupport.h"
#include "minigames/snowball/Snowball.h"
#include "minigames/snowball/ThrowSnowballMiniGame.h"
#include "minigames/snowball/ThrowSnowballUserControl.h"

using namespace smallgames_test;
using MiniGame::ThrowSnowball::Snowball;
using MiniGame::ThrowSnowball::ThrowSnowballMiniGame;
using MiniGame::ThrowSnowball::ThrowSnowballUserControl;

namespace {

struct ThrowSnowballTest : Match {
    MiniGameData record = Record("ThrowSnowball");
    ThrowSnowballMiniGame* Fight() const { return static_cast<ThrowSnowballMiniGame*>(game); }
    // Touches the stick toward `direction` and lets go a moment later: one throw.
    void Flick(int seat, Vector2 direction) {
        Block(seat)->OnDown.Invoke();
        Block(seat)->OnChangeDirection.Invoke(direction);
        Run(6);  // the ball leaves the hand after 0.07 s
        Block(seat)->OnChangeDirection.Invoke(Vector2());
        Block(seat)->OnUp.Invoke();
    }
    ThrowSnowballUserControl* Control(int seat) const { return Body(seat)->GetComponent<ThrowSnowballUserControl>(); }
    static int FlyingBalls() {
        int n = 0;
        for (const auto& go : Engine::Get().objects())
            if (go && Object::IsValid(go.get()))
                if (auto* b = go->GetComponent<Snowball>(); b && !b->transform()->parent()) ++n;
        return n;
    }
};

TEST_F(ThrowSnowballTest, AHitKnocksTheTargetDownForAMomentAndScoresOnceForTheThrower) {
    StartMatch(3, record);
    Place(Seat(0), {-3.0f, 0, 0});
    Place(Seat(1), {2.0f, 0, 0});
    Place(Seat(2), {-3.0f, 0, 4.0f});
    Run(2);
    Flick(0, {1, 0});
    EXPECT_EQ(FlyingBalls(), 1);
    RunSeconds(0.5f);
    EXPECT_EQ(FlyingBalls(), 0) << "the ball burst on the target";
    EXPECT_EQ(Score(0), 1);
    EXPECT_EQ(Score(1), 0);
    ASSERT_TRUE(Control(1)->IsDown());
    EXPECT_EQ(Fight()->HitsTaken(Seat(1)), 1);

    // Down: it cannot walk, and a second ball scores nothing.
    const Vector3 at = Seat(1)->transform()->position();
    Block(1)->OnChangeDirection.Invoke(Vector2(0, 1));
    RunSeconds(0.5f);
    EXPECT_LT(Vector3::Distance(Seat(1)->transform()->position(), at), 0.05f);
    Flick(0, {1, 0});
    RunSeconds(0.4f);
    EXPECT_EQ(Score(0), 1);
    // Up again, walking where the stick says.
    RunSeconds(Fight()->_knockDownSeconds);
    EXPECT_FALSE(Control(1)->IsDown());
    EXPECT_GT(Seat(1)->transform()->position().z, at.z + 0.3f);
}

TEST_F(ThrowSnowballTest, TouchesDuringTheReloadThrowNothingAndTheThrowerIsNeverHit) {
    StartMatch(2, record);
    Place(Seat(0), {-3.0f, 0, 0});
    Place(Seat(1), {3.0f, 0, 3.0f});
    Run(2);
    Flick(0, {0, -1});  // toward the near rim, away from everyone
    Run(1);
    EXPECT_EQ(FlyingBalls(), 1);
    EXPECT_FALSE(Control(0)->IsAvailableThrow());
    Flick(0, {0, -1});
    Run(1);
    EXPECT_EQ(FlyingBalls(), 1) << "still reloading";
    RunSeconds(ThrowSnowballUserControl::MAX_RELOAD);
    EXPECT_TRUE(Control(0)->IsAvailableThrow());
    EXPECT_EQ(Score(0), 0);
    EXPECT_EQ(Score(1), 0);
    EXPECT_FALSE(Control(0)->IsDown());
    RunSeconds(Snowball::LIFETIME);
    EXPECT_EQ(FlyingBalls(), 0) << "a miss does not fly on for ever";
}

TEST_F(ThrowSnowballTest, AFigureWithoutASnowballInHandSaysSoAndThrowsNothing) {
    StartMatch(2, record);
    Snowball* hand = Seat(0)->GetComponentInChildren<Snowball>();
    ASSERT_NE(hand, nullptr);
    Object::DestroyImmediate(hand->gameObject());
    Flick(0, {1, 0});
    Run(10);
    EXPECT_EQ(FlyingBalls(), 0);
    EXPECT_TRUE(HasError("Not find snowball in player"));
    RunSeconds(ThrowSnowballUserControl::MAX_RELOAD);
    EXPECT_TRUE(Control(0)->IsAvailableThrow()) << "the reload still comes back";
}

TEST_F(ThrowSnowballTest, EqualScoresAtTheCountdownGoToWhoeverWasHitLess) {
    MiniGameData r = record;
    r.Seconds = 3;
    StartMatch(3, r);
    Place(Seat(0), {-3.0f, 0, 0});
    Place(Seat(1), {2.0f, 0, 0});
    Place(Seat(2), {2.0f, 0, 4.0f});
    Run(2);
    Flick(0, {1, 0});  // seat 2 is hit: seats 2 and 3 both score 0, but seat 3 was never hit
    PlayUntilEnd(5.0f);
    ASSERT_TRUE(Checker().IsEndGame());
    EXPECT_EQ(Places(), (std::vector<std::string>{"player1", "player3", "player2"}));
}

TEST_F(ThrowSnowballTest, AutoplayFightsHitAndRankByHits) {
    PlayAutoplaySeries(record, {2, 4}, {1, 2}, [&](int, float seconds) {
        EXPECT_GE(seconds, 20.0f);
        ASSERT_EQ(results.size(), 1u);
        const auto& scores = results[0].scores;
        EXPECT_TRUE(std::is_sorted(scores.rbegin(), scores.rend()));
        EXPECT_GT(scores.front(), 2) << "casual throwers hit now and then";
    });
}

}  // namespace
