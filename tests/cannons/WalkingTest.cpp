// Joystick walking in a started cannons match: fixed steps, no inertia, run/stay, facing.
#include "CannonsTestSupport.h"
#include "engine/anim/Animator.h"
#include "party/controls/MoveUserControl.h"

using namespace cannons_test;

namespace {

struct WalkingTest : CannonsMatch {
    MoveUserControl* Walker(int seat) const { return Seat(seat)->GetComponent<MoveUserControl>(); }
    static Vector3 BodyPos(Player* p) { return p->GetComponent<Rigidbody>()->position(); }
    // Runs whole frames until `steps` physics steps have passed.
    static void Steps(int steps) {
        const long long until = Engine::Get().fixedStepCount() + steps;
        while (Engine::Get().fixedStepCount() < until) Engine::Get().Frame(1.0f / 60.0f);
    }
};

TEST_F(WalkingTest, EachPhysicsStepMovesByDirectionTimesSpeedTimesAFixedStep) {
    struct Case {
        const char* name;
        Vector2 stick;
        float speed;
        Vector3 perStep;
    } cases[] = {
        {"right at the default speed", {1, 0}, 5, {0.08f, 0, 0}},
        {"up the screen walks away from the near seats", {0, 1}, 5, {0, 0, 0.08f}},
        {"a clamped diagonal is not normalised", {1, -1}, 5, {0.08f, 0, -0.08f}},
        {"half deflection, double speed", {-0.5f, 0}, 10, {-0.08f, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        StartMatch(2, CannonsRecord(false));
        Player* p = Seat(0);
        ASSERT_NE(Walker(0), nullptr);
        Walker(0)->SetSpeed(c.speed);
        Steps(2);  // settle on the floor
        Block(0)->OnChangeDirection.Invoke(c.stick);
        const Vector3 before = BodyPos(p);
        Steps(10);
        const Vector3 moved = BodyPos(p) - before;
        EXPECT_NEAR(moved.x, c.perStep.x * 10, 0.02f);
        EXPECT_NEAR(moved.z, c.perStep.z * 10, 0.02f);
        EXPECT_NEAR(moved.y, 0.0f, 0.02f);
        const Vector3 fwd = p->transform()->forward();
        const Vector3 want = Vector3(c.perStep.x, 0, c.perStep.z).normalized();
        EXPECT_NEAR(fwd.x, want.x, 1e-3f);
        EXPECT_NEAR(fwd.z, want.z, 1e-3f);
        EXPECT_EQ(p->GetRagdoll()->CurrentAnimation(), Animator::StringToHash("run"));
        TearDown();
    }
}

TEST_F(WalkingTest, LettingGoStopsAtOnceKeepsTheFacingAndPlaysStay) {
    StartMatch(2, CannonsRecord(false));
    Player* p = Seat(1);
    Steps(2);
    Block(1)->OnChangeDirection.Invoke({0, -1});
    Steps(20);
    const Vector3 fwd = p->transform()->forward();
    // The joystick reports a zero direction when the finger lifts.
    Block(1)->OnChangeDirection.Invoke({0, 0});
    EXPECT_EQ(p->GetRagdoll()->CurrentAnimation(), Animator::StringToHash("stay"));
    const Vector3 at = BodyPos(p);
    Steps(1);
    EXPECT_LT((BodyPos(p) - at).magnitude(), 1e-3f) << "no glide after release";
    Steps(30);
    EXPECT_LT((BodyPos(p) - at).magnitude(), 1e-3f);
    EXPECT_NEAR(Vector3::Dot(p->transform()->forward(), fwd), 1.0f, 1e-4f);
    Run(10);  // the figure blends into its idle state
    auto* anim = p->GetRagdoll()->GetAnimator();
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName("stay"));
}

TEST_F(WalkingTest, InputBeforeTheStartAndAfterTheFinishMovesNobody) {
    LoadMatch(3, CannonsRecord(false));
    Player* p = Seat(2);
    const Vector3 at = BodyPos(p);
    Block(2)->OnChangeDirection.Invoke({1, 0});
    Run(20);
    EXPECT_NEAR(BodyPos(p).x, at.x, 0.02f);

    game->StartGame();
    Block(2)->OnChangeDirection.Invoke({1, 0});
    Run(5);
    EXPECT_GT(BodyPos(p).x, at.x + 0.2f);
    // A finished player's control leaves the body with whatever it was doing.
    Checker().PlayerToFinished("player3", 0);
    Run(1);
    EXPECT_EQ(p->GetComponent<MoveUserControl>(), nullptr);
    const Vector3 stopped = BodyPos(p);
    Block(2)->OnChangeDirection.Invoke({-1, 0});
    Run(10);
    EXPECT_NEAR(BodyPos(p).x, stopped.x, 0.02f);
}

TEST_F(WalkingTest, TheRimWallKeepsWalkersInside) {
    StartMatch(2, CannonsRecord(false));
    Block(0)->OnChangeDirection.Invoke({-1, -1});
    auto radius = [this] {
        const Vector3 pos = BodyPos(Seat(0));
        return std::sqrt(pos.x * pos.x + pos.z * pos.z);
    };
    RunSeconds(4);  // at ~7 units/s diagonal this would leave the arena twice over
    const float pressed = radius();
    // Each step pushes a little into the wall, which pushes back: the body rests against it.
    EXPECT_LT(pressed, 12.6f + 0.3f + 0.2f);
    RunSeconds(4);
    EXPECT_NEAR(radius(), pressed, 0.05f) << "no creeping through";
    EXPECT_GT(BodyPos(Seat(0)).y, -0.2f);
}

}  // namespace
