// The ping-pong rules on the real arena: goals open and locked, the walking line, one ball in play,
// lives, bounces, and what a bad record or scene does.
#include <cmath>

#include "PingPongTestSupport.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "party/PlayersSpawner.h"
#include "party/Ragdoll.h"

using namespace pingpong_test;

namespace {

using RulesTest = PingPongMatch;

Color GoalColor(Goal* g) { return g->GetComponent<MeshRenderer>()->material()->color(); }
// The limit of 0.99 leaves room for rounding in the colour; alpha is not looked at.
bool IsWhite(Color c) { return c.r > 0.99f && c.g > 0.99f && c.b > 0.99f; }

// Load is used instead of Start, so the goals are checked before the match begins. With two
// players, seats 2 and 3 are the empty ones.
TEST_F(RulesTest, EmptySeatsGoalsAreWhiteWallsFromTheFirstFrameAndBallsBounceOffThem) {
    Load(2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(GoalOf(i)->IsOpen(), i < 2) << i;
    for (int i = 0; i < 2; ++i) {
        const Color c = GoalColor(GoalOf(i));
        const Color seat = Seat(i)->Data()->Color;
        EXPECT_NEAR(c.r, seat.r, 1e-4f);
        EXPECT_NEAR(c.g, seat.g, 1e-4f);
        EXPECT_NEAR(c.b, seat.b, 1e-4f);
    }
    // The colour change is given its full LOCK_SECONDS plus three frames before the walls are read
    // as white.
    RunSeconds(Goal::LOCK_SECONDS + 0.05f);
    EXPECT_TRUE(IsWhite(GoalColor(GoalOf(2))));
    EXPECT_TRUE(IsWhite(GoalColor(GoalOf(3))));

    // Straight at the empty east goal: the ball comes back and nobody loses a life.
    game->StartGame();
    // Ref turns false once the ball is destroyed, so the assert below also proves that the goal
    // did not swallow it.
    Ref<Ball> ball(Serve({2, 0, 0.3f}, {1, 0, 0}));
    RunSeconds(1.5f);
    ASSERT_TRUE(ball);
    EXPECT_LT(ball->Direction().x, 0.0f);
    EXPECT_EQ(Lives(0), PingPongRecord().Lives);
    EXPECT_EQ(Lives(1), PingPongRecord().Lives);
}

TEST_F(RulesTest, PlayersWalkAtTenButNeverLeaveTheLineInFrontOfTheirGoal) {
    Start(4);
    for (int seat = 0; seat < 4; ++seat) {
        auto* move = Seat(seat)->GetComponent<MoveUserControl>();
        ASSERT_NE(move, nullptr);
        EXPECT_FLOAT_EQ(move->Speed(), 10.0f);
    }
    // The Rect lies flat on the floor: its y values hold world z, which is why yMin and yMax are
    // compared with at.z further down.
    const Rect line = GoalOf(0)->MoveRect();
    EXPECT_NEAR(line.width, 0.0f, 1e-5f) << "the west goal's line runs along z";
    EXPECT_NEAR(line.height, 2.0f * GoalOf(0)->_fromGoalBorder, 1e-4f);
    Player* p = Seat(0);
    const float x = p->transform()->position().x;
    // Every way the stick can go, for long enough to reach each end of the line.
    float lowest = 1e9f, highest = -1e9f;
    // Sixteen steps of 22.5 degrees make a full circle. Each is held for 40 frames, in which a
    // player at full speed could cover about 6.7 units.
    for (int k = 0; k < 16; ++k) {
        const float a = k * 22.5f * Mathf::Deg2Rad;
        Block(0)->OnChangeDirection.Invoke(Vector2(std::cos(a), std::sin(a)));
        for (int f = 0; f < 40; ++f) {
            Run(1);
            const Vector3 at = p->GetComponent<Rigidbody>()->position();
            ASSERT_NEAR(at.x, x, 1e-3f) << "stick at " << k * 22.5f << " degrees";
            ASSERT_GE(at.z, line.yMin() - 1e-3f);
            ASSERT_LE(at.z, line.yMax() + 1e-3f);
            lowest = std::min(lowest, at.z);
            highest = std::max(highest, at.z);
        }
    }
    // The asserts in the loop only show that the player stays inside the line; these two show that
    // it really got to both ends.
    EXPECT_NEAR(lowest, line.yMin(), 1e-3f);
    EXPECT_NEAR(highest, line.yMax(), 1e-3f);
    // Pushing along the line as the screen shows it (up-left for this seat) walks the full ten.
    Block(0)->OnChangeDirection.Invoke(Vector2(0, 0));
    Run(1);
    // Starting from z = 0 leaves room to walk, so that the end of the line does not cut the
    // measured distance short. The stick was released first to keep the player from drifting off
    // before the measurement.
    p->GetComponent<Rigidbody>()->setPosition(Vector3(x, p->transform()->position().y, 0));
    Run(1);
    // Both parts are the root of one half, so the stick has length 1, a full push.
    Block(0)->OnChangeDirection.Invoke(Vector2(-std::sqrt(0.5f), std::sqrt(0.5f)));
    const float z0 = p->GetComponent<Rigidbody>()->position().z;
    Run(10);
    EXPECT_NEAR(p->GetComponent<Rigidbody>()->position().z - z0, 10 * 10.0f * MoveUserControl::STEP_SECONDS, 0.05f);
}

TEST_F(RulesTest, AScoredBallIsReplacedInTheSameFrameAndCostsItsOwnerOneLife) {
    Start(3);
    RunSeconds(BallsSpawner::FIRST_BALL_DELAY + 0.1f);
    ASSERT_EQ(LiveBalls().size(), 1u) << "the first ball comes a second after the start";
    // The spawner's own ball is removed so that the served one is the only ball that can score.
    // The frame after it lets the destruction take effect.
    Object::Destroy(LiveBalls().front()->gameObject());
    Run(1);
    // Past player1's bubble, straight into the west goal.
    Player* owner = Seat(0);
    const Vector3 at = owner->transform()->position();
    // The offset of 3 along z takes the ball past the owner's bubble, which would otherwise bounce
    // it away.
    Ref<Ball> scored(Serve({at.x + 0.2f, 0, at.z + 3.0f}, {-1, 0, 0}));
    int goalFrame = -1, newBallFrame = -1;
    Ref<Ball> replacement;
    // The spawner is read inside the event, because a ball created a frame later would look the
    // same from outside. The scored ball may already be dying here; getEvenIfDying still yields
    // its pointer, so the comparison is with the old ball and not with null.
    GoalOf(0)->OnGoal.Add([&](Goal*) {
        goalFrame = Time::frameCount();
        replacement = game->Spawner()->CurrentBall();
        if (replacement && replacement.get() != scored.getEvenIfDying()) newBallFrame = Time::frameCount();
    });
    ASSERT_TRUE(RunUntil([&] { return goalFrame >= 0; }, 2.0f));
    // Both counters begin at -1, but the assert above has already shown that goalFrame was set, so
    // they cannot match by both being untouched.
    EXPECT_EQ(newBallFrame, goalFrame) << "the new ball exists when the goal is announced";
    EXPECT_EQ(Lives(0), PingPongRecord().Lives - 1);
    EXPECT_EQ(Lives(1), PingPongRecord().Lives);
    Run(1);
    EXPECT_FALSE(scored);
    const auto balls = LiveBalls();
    ASSERT_EQ(balls.size(), 1u) << "exactly one ball in play";
    EXPECT_EQ(balls.front(), replacement.get());
    const Vector3 from = game->Spawner()->transform()->position();
    // The new ball has had a frame to fly, hence a distance limit instead of an exact position.
    EXPECT_LT(Vector3::Distance(balls.front()->transform()->position(), from), 0.5f) << "from the centre";
    EXPECT_NEAR(balls.front()->Direction().magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(balls.front()->Direction().y, 0.0f, 1e-6f);
}

TEST_F(RulesTest, APlayerOutOfLivesFallsAndTheirGoalTurnsIntoAWall) {
    Start(3);
    // Fetched while the player is still in the match; after the last life the game no longer finds
    // it by id.
    Player* out = Seat(0);
    Ragdoll* figure = out->GetRagdoll();
    // Raising the goal's event directly costs a life each time without a ball having to get there.
    // The count comes from the record, so the test holds for other numbers of lives.
    for (int life = 0; life < PingPongRecord().Lives; ++life) GoalOf(0)->OnGoal.Invoke(GoalOf(0));
    EXPECT_TRUE(out->IsDead());
    EXPECT_TRUE(figure->IsDetached());
    EXPECT_FALSE(GoalOf(0)->IsOpen());
    EXPECT_EQ(game->GetPlayer("player1"), nullptr);
    EXPECT_FALSE(Checker().IsEndGame()) << "two players still have lives";
    RunSeconds(Goal::LOCK_SECONDS + 0.05f);
    EXPECT_TRUE(IsWhite(GoalColor(GoalOf(0))));
    // The wall sends balls back.
    for (Ball* b : LiveBalls()) Object::Destroy(b->gameObject());
    Run(1);
    Ref<Ball> ball(Serve({-3.0f, 0, 0.4f}, {-1, 0, 0}));
    RunSeconds(1.0f);
    ASSERT_TRUE(ball);
    EXPECT_GT(ball->Direction().x, 0.0f);
}

TEST_F(RulesTest, TheLastGoalEndsTheMatchAndLaterGoalsChangeNothing) {
    Start(2);
    // With two players, knocking out the second leaves one, which ends the match.
    for (int life = 0; life < PingPongRecord().Lives; ++life) GoalOf(1)->OnGoal.Invoke(GoalOf(1));
    ASSERT_TRUE(Checker().IsEndGame());
    EXPECT_EQ(Places(), (std::vector<std::string>{"player1", "player2"}));
    EXPECT_FALSE(game->Spawner()->IsInvoking());
    const std::size_t balls = LiveBalls().size();
    // This goal belongs to the winner. If it were still handled, it could bring a new ball or a
    // second end menu, so both are counted afterwards.
    GoalOf(0)->OnGoal.Invoke(GoalOf(0));
    Run(1);
    EXPECT_EQ(LiveBalls().size(), balls) << "no ball after the end";
    EXPECT_EQ(endMenus.size(), 1u);
}

TEST_F(RulesTest, ABallSqueezedBetweenAPlayerAndAWallKeepsItsSpeed) {
    Start(2);
    RunSeconds(BallsSpawner::FIRST_BALL_DELAY + 0.1f);
    for (Ball* b : LiveBalls()) Object::Destroy(b->gameObject());
    Run(1);
    // player2 guards the south goal; walk it to the end of its line by the cut corner and drop
    // a ball into the narrow gap between its bubble and the corner's face.
    Block(1)->OnChangeDirection.Invoke(Vector2(1, 1));
    RunSeconds(1.0f);
    const Vector3 p = Seat(1)->transform()->position();
    const Vector3 intoCorner = Vector3(1, 0, -1).normalized();
    // The two radii would make ball and bubble just touch; the extra 0.08 starts the ball slightly
    // clear.
    const float gapMiddle = content::pingpong::BUBBLE_RADIUS + content::pingpong::BALL_RADIUS + 0.08f;
    Ref<Ball> ball(Serve(p + intoCorner * gapMiddle, {0.8f, 0, -0.6f}));
    // The player keeps pushing into the corner; the ball rattles out again at full speed.
    int bounces = 0, stalled = 0, frames = 0;
    Vector3 last = ball->Direction();
    Vector3 was = ball->transform()->position();
    const Vector3 start = was;
    for (; frames < 180 && ball; ++frames) {
        Run(1);
        if (!ball) break;
        const Vector3 at = ball->transform()->position();
        // A frame counts as stalled when the ball covers less than half of what its speed gives in
        // a sixtieth of a second.
        if (Vector3::Distance(at, was) < 0.5f * BallsSpawner::BALL_SPEED / 60.0f) ++stalled;
        was = at;
        if (Vector3::Distance(ball->Direction(), last) > 1e-4f) ++bounces;
        last = ball->Direction();
    }
    EXPECT_GE(bounces, 2);
    // Over the full 180 frames this allows 18 stalled ones.
    EXPECT_LE(stalled, frames / 10) << "the ball may lose a frame at a bounce, never its speed";
    if (ball) {
        EXPECT_GT(Vector3::Distance(ball->transform()->position(), start), 3.0f) << "it got out";
    }
}

// In the sloped case a plain mirror turns (1, 0, 0) into (0.28, 0.96, 0); dropping the height and
// scaling back to length 1 gives the expected (1, 0, 0).
TEST(BallReflect, MirrorsOffTheContactAndStaysFlat) {
    struct Case {
        Vector3 d, n, expected;
    } cases[] = {
        {{1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}},                      // head on
        {{0.6f, 0, 0.8f}, {0, 0, -1}, {0.6f, 0, -0.8f}},          // glancing off a wall along x
        {{1, 0, 0}, {-0.6f, 0.8f, 0}, {1, 0, 0}},                 // a sloped contact flattens back out
        {{0, 0, 1}, {0, 1, 0}, {0, 0, 1}},                        // a floor touch changes nothing
    };
    for (const Case& c : cases) {
        const Vector3 r = Ball::Reflect(c.d, c.n);
        EXPECT_NEAR(r.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(r.y, 0.0f, 1e-6f);
        EXPECT_NEAR(r.z, c.expected.z, 1e-4f);
    }
    // Nothing horizontal left: no direction rather than a made-up one.
    EXPECT_EQ(Ball::Reflect({0, 1, 0}, {0, -1, 0}), Vector3::zero());
}

TEST_F(RulesTest, TheSameColliderTwiceInARowBouncesOnce) {
    Start(2);
    // The collisions are handed over by hand and no frames are run, so physics adds no touches of
    // its own.
    Ref<Ball> ball(Serve({0, 0, 0}, {1, 0, 0}));
    Collision hit;
    hit.collider = GoalOf(2)->GetComponent<Collider>();
    hit.contacts.push_back(ContactPoint{{7, 0.6f, 0}, {-1, 0, 0}});
    ball->OnCollisionEnter(hit);
    EXPECT_LT(ball->Direction().x, 0.0f);
    // Mirroring again off the same normal would turn (-1, 0, 0) back to (1, 0, 0) and send the
    // ball into the wall.
    ball->OnCollisionEnter(hit);
    EXPECT_LT(ball->Direction().x, 0.0f) << "a second touch of the same wall is ignored";
    Collision other = hit;
    // A different collider must bounce the ball again, here off a normal that faces east.
    other.collider = GoalOf(0)->GetComponent<Collider>();
    other.contacts.front().normal = {1, 0, 0};
    ball->OnCollisionEnter(other);
    EXPECT_GT(ball->Direction().x, 0.0f);
}

TEST_F(RulesTest, ARecordWithoutLivesIsPlayedWithThreeAndSaysSo) {
    MiniGameData record = PingPongRecord();
    record.Lives = 0;
    Start(2, record);
    EXPECT_TRUE(HasError("PingPongMiniGame.Init")) << ::testing::PrintToString(errors);
    EXPECT_EQ(Lives(0), PingPongMiniGame::FALLBACK_LIVES);
    // A player who really started with 0 lives could be out after this goal; with the fallback the
    // match goes on.
    GoalOf(0)->OnGoal.Invoke(GoalOf(0));
    EXPECT_FALSE(Checker().IsEndGame()) << "one goal does not knock a player out";
}

TEST_F(RulesTest, MorePlayersThanSpawnPointsPlaysWithTheOnesThatFit) {
    Load(4, PingPongRecord(), [](PingPongMiniGame* g) {
        auto* spawner = g->GetComponentInChildren<PlayersSpawner>(true);
        // Only two spawn points are left for four players, so seats 2 and 3 get no body.
        spawner->_playersSpawners.resize(2);
    });
    EXPECT_TRUE(HasError("no seat or spawn point for player 3")) << ::testing::PrintToString(errors);
    EXPECT_NE(Seat(1), nullptr);
    EXPECT_EQ(Seat(2), nullptr);
    EXPECT_FALSE(GoalOf(2)->IsOpen()) << "a seat without a body gets a wall";
    EXPECT_FALSE(Block(2)->gameObject()->activeSelf());
    game->StartGame();
    // Only two seats are really playing, so one knockout is enough to end the match, and just
    // those two are placed.
    for (int life = 0; life < PingPongRecord().Lives; ++life) GoalOf(0)->OnGoal.Invoke(GoalOf(0));
    EXPECT_TRUE(Checker().IsEndGame());
    ExpectEverySeatPlacedOnce(2);
}

TEST_F(RulesTest, AGoalForASeatWithoutARecordIsReportedAndLeftAsAuthored) {
    // Seat 3 is empty in a two-player match and would get a wall anyway; the new id matches no
    // player data at all, which is the case that must be reported.
    Load(2, PingPongRecord(), [](PingPongMiniGame* g) { g->GoalOf("player4")->_playerId = "player9"; });
    EXPECT_TRUE(HasError("not find playerData for id = player9")) << ::testing::PrintToString(errors);
    Goal* stray = game->GoalOf("player9");
    ASSERT_NE(stray, nullptr);
    EXPECT_FALSE(stray->IsOpen()) << "authored solid";
    stray->OnGoal.Invoke(stray);  // still subscribed: a ball in it is served again, nobody loses a life
    EXPECT_EQ(Lives(0), PingPongRecord().Lives);
}

}  // namespace
