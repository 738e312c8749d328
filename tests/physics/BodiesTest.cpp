/*
 * Steps a small physics world and checks how rigidbodies and colliders move, push, sleep and
 * follow their transforms. Ball and StaticBox build the objects and Run advances the frames, after
 * which the tests compare the body's pose, read from Rigidbody, with the visible one, read from
 * Transform; the two may differ while interpolation is on. A physics step lasts 1/60 s, and Run
 * takes a shorter frame time where frames and steps must not coincide. Tests that loop over a
 * table of cases reset the engine for each one, so nothing carries over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestSupport.h"

using namespace engine;
using namespace physics_test;

namespace {

using BodiesTest = PhysicsFixture;

// The amount has a different meaning in each mode, and the values are chosen so that a 2 kg body
// gains 1 m/s in one step: a force of 120 gives 120 / 2 / 60, an acceleration of 60 gives 60 / 60,
// an impulse of 2 gives 2 / 2, and a velocity change of 1 is used as it is.
struct ForceCase {
    const char* name;
    ForceMode mode;
    Vector3 amount;
};

class ForceModeTest : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

// Each case gives a 2 kg body 1 m/s along x after one 1/60 s step.
TEST_P(ForceModeTest, OneStepGivesTheExpectedVelocity) {
    // The last argument switches gravity off, so the y velocity must stay at zero.
    GameObject* go = Ball("ball", {0, 0, 0}, 0.5f, false);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->setMass(2.0f);
    rb->setAngularDrag(0.0f);
    rb->AddForce(GetParam().amount, GetParam().mode);
    Run(1);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
    Run(1);  // forces last one step, velocity stays
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-3f);
}

// The name function puts the mode into the test's name, so the names must be unique and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, {120, 0, 0}},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, {60, 0, 0}},
                                           ForceCase{"Impulse", ForceMode::Impulse, {2, 0, 0}},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, {1, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodiesTest, GravityFallsAndItsSettingsHold) {
    GameObject* falling = Ball("falling", {0, 10, 0}, 0.5f);
    GameObject* floating = Ball("floating", {3, 10, 0}, 0.5f, false);
    GameObject* frozen = Ball("frozen", {6, 10, 0}, 0.5f);
    frozen->GetComponent<Rigidbody>()->setConstraints(RigidbodyConstraints::FreezePositionY);
    GameObject* kinematic = Ball("kinematic", {9, 10, 0}, 0.5f);
    kinematic->GetComponent<Rigidbody>()->setIsKinematic(true);
    Run(60);
    // One second of free fall: v = g t, and the position lags the exact value by half a step.
    EXPECT_NEAR(falling->GetComponent<Rigidbody>()->velocity().y, -9.81f, 0.01f);
    // Half a step at the final speed is 9.81 / 120, about 0.08 m, which is why the tolerance is as
    // wide as 0.1.
    EXPECT_NEAR(falling->transform()->position().y, 10.0f - 0.5f * 9.81f, 0.1f);
    EXPECT_FLOAT_EQ(floating->transform()->position().y, 10.0f);
    EXPECT_NEAR(frozen->transform()->position().y, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(kinematic->transform()->position().y, 10.0f);

    // Gravity is changed while the world is running and must take effect at once. Ten more steps
    // at the old value would give a speed of about 1.6 m/s.
    Physics::setGravity({0, 0, 0});
    auto* rb = falling->GetComponent<Rigidbody>();
    rb->setVelocity({0, 0, 0});
    Run(10);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-5f);
}

TEST_F(BodiesTest, DragSlowsABody) {
    GameObject* go = Ball("ball", {0, 0, 0}, 0.5f, false);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->setDrag(6.0f);
    rb->setVelocity({10, 0, 0});
    Run(1);
    // The expected value is 10 / 1.1 = 9.09. The tolerance is tight enough to tell this form of
    // drag from 10 * (1 - 0.1) = 9.0 and from exponential decay, which gives 9.05.
    EXPECT_NEAR(rb->velocity().x, 10.0f / (1.0f + 6.0f / 60.0f), 0.01f);
}

// A ball set rolling on the floor rolls on for ever without rolling resistance; with it, the ball
// stops and goes to sleep.
TEST_F(BodiesTest, RollingFrictionStopsARollingBall) {
    const struct {
        float rollingFriction;
        bool stops;
    } cases[] = {{0.0f, false}, {0.05f, true}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.rollingFriction);
        // Both cases run inside one test, so the world is emptied and the floor built again for
        // each.
        Engine::Get().Reset();
        StaticBox("floor", {0, -0.5f, 0}, {400, 1, 400});
        GameObject* go = Ball("ball", {0, 0.25f, 0}, 0.25f);
        PhysicMaterial m;
        m.rollingFriction = tc.rollingFriction;
        go->GetComponent<SphereCollider>()->setMaterial(m);
        auto* rb = go->GetComponent<Rigidbody>();
        rb->setAngularDrag(0.0f);
        rb->setVelocity({2, 0, 0});
        // At radius 0.25 a spin of 8 rad/s matches the 2 m/s of travel, so the ball rolls from the
        // start without sliding. With angular drag at zero as well, rolling friction is the only
        // thing meant to stop it.
        rb->setAngularVelocity({0, 0, -8});
        Run(6 * 60);
        EXPECT_EQ(rb->IsSleeping(), tc.stops);
        // Unbraked, the ball would cover 12 m in the 6 seconds, so staying below 8 shows that it
        // stopped well before the end.
        if (tc.stops) EXPECT_LT(go->transform()->position().x, 8.0f);
        else EXPECT_GT(rb->velocity().x, 1.0f);
    }
}

TEST_F(BodiesTest, TimeScaleZeroFreezesBodies) {
    GameObject* go = Ball("ball", {0, 10, 0}, 0.5f);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->setVelocity({1, 0, 0});
    Run(10);
    Vector3 pos = go->transform()->position();
    Vector3 vel = rb->velocity();
    Time::setTimeScale(0.0f);
    Run(60);
    EXPECT_EQ(go->transform()->position(), pos);
    // Velocity is checked too, because gravity adding to it during the pause would not show in the
    // position until time ran again.
    EXPECT_EQ(rb->velocity(), vel);
    Time::setTimeScale(1.0f);
    Run(10);
    EXPECT_LT(go->transform()->position().y, pos.y);
}

TEST_F(BodiesTest, TransformsMovedByCodeTeleportBodies) {
    GameObject* dyn = Ball("dynamic", {0, 0, 0}, 0.5f, false);
    GameObject* kin = Ball("kinematic", {5, 0, 0}, 0.5f, false);
    kin->GetComponent<Rigidbody>()->setIsKinematic(true);
    // The bodies are stepped at their old places first, so the change of transform has to reach
    // bodies that are already in the world.
    Run(2);
    dyn->transform()->setPosition({0, 7, 0});
    kin->transform()->setPosition({5, 7, 0});
    Run(1);
    // Gravity is off and nothing pushes the ball, so a height of 7 can only come from the
    // transform.
    EXPECT_NEAR(dyn->GetComponent<Rigidbody>()->position().y, 7.0f, 1e-4f);
    EXPECT_NEAR(kin->GetComponent<Rigidbody>()->position().y, 7.0f, 1e-4f);
    EXPECT_NEAR(dyn->transform()->position().y, 7.0f, 1e-4f);
    // A parent moved by code carries its body along.
    GameObject* root = GameObject::Create("root");
    GameObject* child = Ball("child", {0, 0, 3}, 0.5f, false);
    child->transform()->SetParent(root->transform());
    Run(1);
    // The child's own local position is not touched; its body has to follow because the world
    // position changes with the parent, from (0, 0, 3) to (0, 2, 3).
    root->transform()->setPosition({0, 2, 0});
    Run(1);
    EXPECT_NEAR(child->GetComponent<Rigidbody>()->position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(child->GetComponent<Rigidbody>()->position().z, 3.0f, 1e-4f);
}

TEST_F(BodiesTest, KinematicMovePositionPushesDynamicBodies) {
    // The box starts as a plain static collider and becomes a kinematic body when the Rigidbody is
    // added.
    GameObject* pusher = StaticBox("pusher", {0, 0, 0}, {1, 1, 1});
    auto* rb = pusher->AddComponent<Rigidbody>();
    rb->setIsKinematic(true);
    GameObject* ball = Ball("ball", {1.5f, 0, 0}, 0.4f, false);
    for (int i = 0; i < 60; ++i) {
        // The target is worked out from the current position before each step, so 60 moves of 2/60
        // m add up to 2 m at 2 m/s.
        rb->MovePosition(rb->position() + Vector3{2.0f / 60.0f, 0, 0});
        Run(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 2.0f, 1e-3f);
    // The pusher's front face ends at 2.5 and the ball's radius is 0.4, so the ball's centre
    // should be at 2.9 or beyond. The check leaves 0.1 for overlap.
    EXPECT_GT(ball->transform()->position().x, 2.8f);
    EXPECT_GT(ball->GetComponent<Rigidbody>()->velocity().x, 0.5f);
}

// A kinematic body out of reach of every dynamic body and trigger (an animated limb of a standing
// figure) skips the broadphase, yet queries find it where it went, and it pushes again as soon as
// a body it can touch turns up.
TEST_F(BodiesTest, UntouchableKinematicBodyAnswersQueriesAndPushesOnceReachable) {
    const int ground = LayerMask::NameToLayer("Ground");
    StaticBox("floor", {0, -0.5f, 0}, {40, 1, 40}, ground);
    GameObject* limb = GameObject::Create("limb");
    // The limb hangs clear of the floor, its underside at 0.8, and until the ball appears there is
    // no dynamic body in the scene.
    limb->setLayer(LayerMask::NameToLayer("OnlyGround"));
    limb->transform()->setPosition({0, 1, 0});
    limb->AddComponent<BoxCollider>()->setSize({0.4f, 0.4f, 0.4f});
    limb->AddComponent<Rigidbody>()->setIsKinematic(true);
    for (int i = 1; i <= 30; ++i) {
        limb->transform()->setPosition({0.1f * i, 1, 0});
        Run(1);
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider->gameObject(), limb);
    // The limb's centre is at height 1 and its box is 0.4 high, so a ray from above meets its top
    // at 1.2. A hit at x = 3 shows that queries know the place it was moved to, not the one where
    // it started.
    EXPECT_NEAR(hit.point.y, 1.2f, 0.01f);

    GameObject* ball = Ball("ball", {3.6f, 1, 0}, 0.2f, false);
    ball->setLayer(ground);
    // One step with the limb at rest brings the ball into the world before the pushing starts. The
    // limb's side is then at 3.2 and the ball's at 3.4, so they do not touch yet.
    Run(1);
    for (int i = 31; i <= 45; ++i) {
        limb->transform()->setPosition({0.1f * i, 1, 0});
        Run(1);
    }
    EXPECT_GT(ball->GetComponent<Rigidbody>()->velocity().x, 1.0f);
    EXPECT_GT(ball->transform()->position().x, 3.9f);
}

TEST_F(BodiesTest, DynamicMovePositionPlacesTheBody) {
    GameObject* go = Ball("ball", {0, 0, 0}, 0.5f, false);
    auto* rb = go->GetComponent<Rigidbody>();
    for (int i = 0; i < 10; ++i) {
        rb->MovePosition(rb->position() + Vector3{0.08f, 0, 0});
        // The rotation is an absolute target, 9 degrees more each time and 90 at the last step,
        // while the position is moved on from where the body is.
        rb->MoveRotation(Quaternion::Euler(0, 9.0f * (i + 1), 0));
        Run(1);
    }
    EXPECT_NEAR(go->transform()->position().x, 0.8f, 1e-4f);
    EXPECT_NEAR(go->transform()->eulerAngles().y, 90.0f, 0.01f);
}

TEST_F(BodiesTest, InterpolatedTransformsShowPosesBetweenSteps) {
    GameObject* go = Ball("ball", {0, 0, 0}, 0.5f, false);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->setInterpolation(RigidbodyInterpolation::Interpolate);
    rb->setVelocity({6, 0, 0});
    const float dt = 1.0f / 120.0f;  // two frames per physics step
    // Three frames of 1/120 s make one whole step and half of the next. At 6 m/s the body has
    // moved 0.1, and the transform is drawn half way from 0 to 0.1. The fourth frame completes the
    // second step with nothing left over, so the body is at 0.2 and the transform shows the end of
    // the previous step, 0.1.
    Run(3, dt);
    // The body is one step ahead (0.1); the transform shows half way through the last step.
    EXPECT_NEAR(rb->position().x, 0.1f, 1e-4f);
    EXPECT_NEAR(go->transform()->position().x, 0.05f, 1e-4f);
    Run(1, dt);
    EXPECT_NEAR(rb->position().x, 0.2f, 1e-4f);
    EXPECT_NEAR(go->transform()->position().x, 0.1f, 1e-4f);
    // A plain body shows its stepped pose.
    rb->setInterpolation(RigidbodyInterpolation::None);
    Run(2, dt);
    EXPECT_NEAR(go->transform()->position().x, 0.3f, 1e-4f);
}

TEST_F(BodiesTest, PlainBodyBelowAnInterpolatedOneKeepsItsOwnPose) {
    GameObject* parent = Ball("parent", {0, 0, 0}, 0.5f, false);
    auto* prb = parent->GetComponent<Rigidbody>();
    prb->setInterpolation(RigidbodyInterpolation::Interpolate);
    prb->setVelocity({6, 0, 0});
    GameObject* child = Ball("child", {0, 0, 3}, 0.5f, false);
    child->transform()->SetParent(parent->transform());
    auto* crb = child->GetComponent<Rigidbody>();
    crb->setVelocity({0, 3, 0});
    for (int i = 0; i < 7; ++i) {
        Run(1, 1.0f / 120.0f);
        // The parent's transform is redrawn between steps and would drag the child along with it,
        // so the child's transform has to be set back to its own body's pose in each frame.
        EXPECT_NEAR(Vector3::Distance(child->transform()->position(), crb->position()), 0.0f, 1e-4f) << i;
    }
    // Seven frames of 1/120 s hold three whole steps, and 3 m/s over 3/60 s is 0.15.
    EXPECT_NEAR(crb->position().y, 0.15f, 1e-4f);
}

TEST_F(BodiesTest, SleepHoldsABodyUntilWakeUp) {
    GameObject* go = Ball("ball", {0, 5, 0}, 0.5f);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    Run(30);
    // Gravity is on for this ball, so it would have fallen about 1.2 m in half a second if it were
    // awake.
    EXPECT_FLOAT_EQ(go->transform()->position().y, 5.0f);
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    Run(30);
    EXPECT_LT(go->transform()->position().y, 4.0f);
}

TEST_F(BodiesTest, CollidersAddedAfterTheBodyJoinIt) {
    GameObject* ground = StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    (void)ground;
    GameObject* go = GameObject::Create("body");
    go->transform()->setPosition({0, 2, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    GameObject* part = GameObject::Create("part", go->transform());
    part->transform()->setLocalPosition({0, -1, 0});
    auto* box = part->AddComponent<BoxCollider>();
    box->setSize({0.5f, 0.5f, 0.5f});
    // No step has run since the collider was added, so the link to the body above it must be made
    // at once.
    EXPECT_EQ(box->attachedRigidbody(), rb);
    // The box is the body's only collider, so the centre of mass lies at the box's centre, 1 m
    // below the origin at height 2.
    EXPECT_NEAR(rb->worldCenterOfMass().y, 1.0f, 1e-4f);
    Run(120);
    // The part rests on the ground, so the body's origin stays a metre above it.
    EXPECT_NEAR(part->transform()->position().y, 0.25f, 0.05f);
    EXPECT_NEAR(go->transform()->position().y, 1.25f, 0.05f);
    // Without its body the part is a static collider again, until it moves under another body.
    Object::DestroyImmediate(rb);
    // The link is read right after each change, again without a step between: destroying the body
    // clears it, moving under the carrier sets it, and leaving the carrier clears it once more.
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    GameObject* carrier = Ball("carrier", {5, 3, 0}, 0.25f);
    part->transform()->SetParent(carrier->transform());
    EXPECT_EQ(box->attachedRigidbody(), carrier->GetComponent<Rigidbody>());
    part->transform()->SetParent(nullptr);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
}

TEST_F(BodiesTest, CollidersWithoutABodyAreStaticAndFollowTheirTransform) {
    GameObject* shelf = StaticBox("shelf", {0, 0, 0}, {4, 0.2f, 4});
    GameObject* ball = Ball("ball", {0, 2, 0}, 0.25f);
    Run(60);
    // The shelf's top is at 0.1 and the ball's radius is 0.25, which puts the resting centre at
    // 0.35. With the shelf 3 m lower the same sum gives -2.65.
    EXPECT_NEAR(ball->transform()->position().y, 0.35f, 0.05f);
    shelf->transform()->setPosition({0, -3, 0});
    // By now the ball lies on the shelf, and it must start to fall again when its support is moved
    // away.
    Run(90);
    EXPECT_NEAR(ball->transform()->position().y, -2.65f, 0.05f);
}

// The world skips its walk over static colliders while none may have changed; after a long still
// spell every kind of change must still reach the world before the next query.
TEST_F(BodiesTest, StaticCollidersLeftStillStillFollowEveryChange) {
    // The change is a plain function pointer, so the lambdas cannot capture anything and work only
    // on the two objects passed in. The shelf is 0.2 thick, so its top is 0.1 above its centre:
    // -2.9 after moving down by 3, and 1.0 when the parent's scale makes it ten times as thick.
    struct Case {
        const char* what;
        void (*change)(GameObject* holder, GameObject* shelf);
        float topY;  // where a ray from above hits; NAN: no hit
    };
    const Case cases[] = {
        {"moved itself", [](GameObject*, GameObject* s) { s->transform()->setPosition({0, -3, 0}); }, -2.9f},
        {"moved with its parent", [](GameObject* h, GameObject*) { h->transform()->setPosition({0, -3, 0}); }, -2.9f},
        {"scaled with its parent", [](GameObject* h, GameObject*) { h->transform()->setLocalScale({1, 10, 1}); }, 1.0f},
        {"moved while switched off",
         [](GameObject*, GameObject* s) {
             // The frames run between these calls let the world see the collider switched off, and
             // then moved while off, before it is switched on again.
             auto* box = s->GetComponent<BoxCollider>();
             box->setEnabled(false);
             Run(5);
             s->transform()->setPosition({0, -3, 0});
             Run(5);
             box->setEnabled(true);
         },
         -2.9f},
        {"put on a layer rays ignore", [](GameObject*, GameObject* s) { s->setLayer(2); }, NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Get().Reset();
        Physics::Reset();
        GameObject* holder = GameObject::Create("holder");
        GameObject* shelf = StaticBox("shelf", {0, 0, 0}, {2, 0.2f, 2});
        shelf->transform()->SetParent(holder->transform());
        // This box does not change in any case and lies outside the ray's path, so it cannot be
        // hit in the shelf's place.
        StaticBox("elsewhere", {10, 0, 0}, {1, 1, 1});
        // These frames are the still spell, with no static collider changing.
        Run(30);
        c.change(holder, shelf);
        Run(1);
        RaycastHit hit;
        const bool hitSomething = Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100.0f);
        // NAN compares unequal to everything, itself included, so the case without a hit has to be
        // picked out with std::isnan.
        if (std::isnan(c.topY)) {
            EXPECT_FALSE(hitSomething);
        } else {
            ASSERT_TRUE(hitSomething);
            EXPECT_NEAR(hit.point.y, c.topY, 1e-3f);
        }
    }
}

}  // namespace
