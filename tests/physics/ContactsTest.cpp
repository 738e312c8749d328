/*
 * Checks which notices bodies, colliders and triggers send when they meet, and how contacts
 * respond when layers, trigger flags, scale, activity or the objects themselves change. A test
 * builds a small scene with StaticBox and Ball, hangs Journal components on the objects of
 * interest, steps the engine with Run and then compares the journals and the final positions.
 * Journals have to be attached before the steps they are meant to record. Expected numbers follow
 * from the scene geometry and from frames of 1/60 second, so moving a box or changing a speed
 * means working out the step counts again.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

using namespace engine;
using namespace physics_test;

namespace {

using ContactsTest = PhysicsFixture;

// Full bounce without friction, so a head-on hit sends the ball back at nearly the speed it came
// with.
PhysicMaterial Bouncy() {
    PhysicMaterial m;
    m.bounciness = 1.0f;
    m.dynamicFriction = m.staticFriction = 0.0f;
    m.bounceCombine = PhysicMaterialCombine::Maximum;  // the wall's own bounce of 0 would halve it
    return m;
}

// The ball's collider sits on the body's own object or on a child of it.
struct BounceCase {
    const char* name;
    bool colliderOnChild;
};

// The value-parameterised base adds GetParam to the usual fixture, so SetUp and TearDown run
// around each case separately.
class BounceTest : public PhysicsFixture, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(BounceTest, BallGetsTheWallNormalAndBouncesBack) {
    // The wall is 1 thick and centred on x = 3, so its near face is at 2.5 and a ball of radius
    // 0.5 touches it with its centre at x = 2. At 5 units a second that takes 0.4 s, or 24 of the
    // 60 steps, which leaves time for the bounce and the exit notice.
    GameObject* wall = StaticBox("wall", {3, 0, 0}, {1, 4, 4});
    auto* wallJournal = wall->AddComponent<Journal>();
    GameObject* ball = GameObject::Create("ball");
    GameObject* shapeObj = ball;
    if (GetParam().colliderOnChild) shapeObj = GameObject::Create("shape", ball->transform());
    auto* sphere = shapeObj->AddComponent<SphereCollider>();
    sphere->setRadius(0.5f);
    sphere->setMaterial(Bouncy());
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setVelocity({5, 0, 0});
    auto* ballJournal = ball->AddComponent<Journal>();
    // Only the child case has a second object to listen on. In the other case this stays null, and
    // the check further down is skipped.
    auto* shapeJournal = GetParam().colliderOnChild ? shapeObj->AddComponent<Journal>() : nullptr;
    // The link from collider to body is expected before any step has run, also when the body sits
    // on the parent object.
    EXPECT_EQ(sphere->attachedRigidbody(), rb);

    Run(60);

    // A fatal assertion, because the next line indexes the list. One entry also means that a
    // contact lasting several steps is not reported as a new enter.
    ASSERT_EQ(ballJournal->enters.size(), 1u);
    const Collision& c = ballJournal->enters[0];
    EXPECT_EQ(c.gameObject, wall);
    EXPECT_EQ(c.collider, wall->GetComponent<BoxCollider>());
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_GT(c.contactCount(), 0);
    // Each side gets the normal that points from the other object towards itself: -1 on x for the
    // ball here, +1 for the wall below.
    EXPECT_NEAR(c.contacts[0].normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(c.contacts[0].point.x, 2.5f, 0.05f);
    EXPECT_EQ(c.contacts[0].thisCollider, sphere);
    EXPECT_LT(c.relativeVelocity.x, -4.0f);  // the wall seen from the ball comes at it
    if (shapeJournal) {
        EXPECT_EQ(shapeJournal->enters.size(), 1u);
    }

    ASSERT_EQ(wallJournal->enters.size(), 1u);
    // In the child case the two sides of the hit differ: gameObject is the object that carries the
    // collider, while rigidbody and transform belong to the body above it.
    EXPECT_EQ(wallJournal->enters[0].gameObject, shapeObj);
    EXPECT_EQ(wallJournal->enters[0].rigidbody, rb);
    EXPECT_EQ(wallJournal->enters[0].transform, ball->transform());
    EXPECT_NEAR(wallJournal->enters[0].contacts[0].normal.x, 1.0f, 1e-3f);

    // The ball came in at 5, so a return speed above 4 leaves room for solver losses but not for a
    // halved bounce.
    EXPECT_LT(rb->velocity().x, -4.0f);
    EXPECT_LT(ball->transform()->position().x, 2.0f);
    EXPECT_EQ(ballJournal->exits.size(), 1u);
    EXPECT_EQ(wallJournal->exits.size(), 1u);
}

// The lambda turns the name field into the test name suffix. GoogleTest requires these suffixes to
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Colliders, BounceTest,
                         ::testing::Values(BounceCase{"OnBody", false}, BounceCase{"OnChild", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A small fast ball against a thin wall: one step carries it past the wall, so only the swept
// (continuous) modes stop it.
TEST_F(ContactsTest, ContinuousDetectionStopsAFastBallAtAThinWall) {
    // The wall spans x 2.95 to 3.05. Steps of 2 units put the ball's centre at 2 and then at 4,
    // and with radius 0.1 it overlaps the wall at neither place, so the discrete mode has no
    // contact to find.
    const struct { CollisionDetectionMode mode; bool stops; } cases[] = {
        {CollisionDetectionMode::Discrete, false},
        {CollisionDetectionMode::Continuous, true},
        {CollisionDetectionMode::ContinuousDynamic, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // SetUp runs once for the whole test, so the loop has to clear the previous wall and ball
        // itself.
        Engine::Get().Reset();
        StaticBox("wall", {3, 0, 0}, {0.1f, 4, 4});
        GameObject* ball = Ball("ball", {0, 0, 0}, 0.1f, false);
        auto* rb = ball->GetComponent<Rigidbody>();
        rb->setCollisionDetectionMode(c.mode);
        rb->setVelocity({120, 0, 0});  // 2 units a step
        Run(20);
        // Compares two booleans: being short of the wall's centre must agree with what the mode
        // promises. Discrete is expected to end up beyond it.
        EXPECT_EQ(ball->transform()->position().x < 3.0f, c.stops) << "x " << ball->transform()->position().x;
    }
}

// One pass through the zone with a ball driven by its velocity, one with a kinematic ball moved by
// hand.
struct TriggerCase {
    const char* name;
    bool kinematic;
};

class TriggerTest : public PhysicsFixture, public ::testing::WithParamInterface<TriggerCase> {};

// Both kinds of ball travel 3 units a second, or 0.05 a step. The zone spans x 2 to 4 and the
// ball's radius is 0.25, so it enters near x = 1.75 (step 35) and leaves near 4.25 (step 85), well
// within the 150 steps.
TEST_P(TriggerTest, PassingThroughReportsOneEnterAndOneExit) {
    GameObject* zone = StaticBox("zone", {3, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->setIsTrigger(true);
    auto* zoneJournal = zone->AddComponent<Journal>();
    GameObject* ball = Ball("ball", {0, 0, 0}, 0.25f, false);
    auto* rb = ball->GetComponent<Rigidbody>();
    auto* ballJournal = ball->AddComponent<Journal>();
    rb->setIsKinematic(GetParam().kinematic);
    if (!GetParam().kinematic) rb->setVelocity({3, 0, 0});

    for (int i = 0; i < 150; ++i) {
        // The target is computed from the body's current position, so it has to be set again
        // before each step.
        if (GetParam().kinematic) rb->MovePosition(rb->position() + Vector3{3.0f / 60.0f, 0, 0});
        Run(1);
        // By now 61 steps have run, which puts the ball at about x = 3.05.
        if (i == 60) {  // inside the zone at x = 3
            EXPECT_EQ(zoneJournal->triggerEnters.size(), 1u);
            EXPECT_TRUE(zoneJournal->triggerExits.empty());
        }
    }
    ASSERT_EQ(zoneJournal->triggerEnters.size(), 1u);
    EXPECT_EQ(zoneJournal->triggerEnters[0], ball->GetComponent<SphereCollider>());
    ASSERT_EQ(ballJournal->triggerEnters.size(), 1u);
    EXPECT_EQ(ballJournal->triggerEnters[0], zone->GetComponent<BoxCollider>());
    EXPECT_EQ(zoneJournal->triggerExits.size(), 1u);
    EXPECT_EQ(ballJournal->triggerExits.size(), 1u);
    // A trigger pair is reported through the trigger notices alone and must not show up as a
    // collision as well.
    EXPECT_TRUE(zoneJournal->enters.empty());
    EXPECT_NEAR(ball->transform()->position().x, 7.5f, 0.1f);  // a trigger never slows anything
}

INSTANTIATE_TEST_SUITE_P(Bodies, TriggerTest,
                         ::testing::Values(TriggerCase{"Dynamic", false}, TriggerCase{"Kinematic", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pins the layer names and the ignore matrix that the OnlyGround tests rely on.
TEST_F(ContactsTest, DefaultLayersAndTheOnlyGroundMatrix) {
    const int ground = LayerMask::NameToLayer("Ground");
    const int onlyGround = LayerMask::NameToLayer("OnlyGround");
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_GT(ground, 0);
    EXPECT_GT(onlyGround, 0);
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(LayerMask::LayerToName(onlyGround), "OnlyGround");
    // Default is layer 0, so it contributes bit 0, which is the literal 1.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Ground"}), 1 | (1 << ground));
    // Layers are bits of a 32-bit mask, hence 32 of them. OnlyGround ignores every one except
    // Ground, itself included.
    for (int layer = 0; layer < 32; ++layer)
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(onlyGround, layer), layer != ground) << layer;
    // Set as (0, ground) but read back as (ground, 0), which shows that the matrix is symmetric.
    // The reset must then bring back the default.
    Physics::IgnoreLayerCollision(0, ground);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(ground, 0));
    Physics::Reset();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(ground, 0));
}

TEST_F(ContactsTest, OnlyGroundLimbsFallThroughPlayersAndLandOnTheGround) {
    const int ground = LayerMask::NameToLayer("Ground");
    const int onlyGround = LayerMask::NameToLayer("OnlyGround");
    // One unit high and centred at -0.5, so the top of the ground is at y = 0 and a ball resting
    // on it has its centre at its own radius.
    StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20}, ground);
    GameObject* player = GameObject::Create("player");
    player->transform()->setPosition({0, 1, 0});
    player->AddComponent<CapsuleCollider>()->setHeight(2.0f);
    // Kinematic, so the player neither falls nor gets pushed, and its capsule keeps covering y 0
    // to 2 right under the falling balls.
    player->AddComponent<Rigidbody>()->setIsKinematic(true);
    auto* playerJournal = player->AddComponent<Journal>();

    GameObject* limb = Ball("limb", {0, 4, 0}, 0.2f);
    limb->setLayer(onlyGround);
    auto* limbJournal = limb->AddComponent<Journal>();
    // A second limb changes layer only after it was created, as limbs do when they are set up.
    GameObject* late = Ball("late", {0.3f, 4, 0}, 0.2f);
    // This step runs while the second ball is still on the default layer, so the change below has
    // to reach a body that is already being simulated. The two balls overlap at the start, 0.3
    // apart with radii of 0.2, but OnlyGround ignores the default layer as well as itself.
    Run(1);
    late->setLayer(onlyGround);

    Run(150);
    EXPECT_TRUE(playerJournal->enters.empty());
    ASSERT_EQ(limbJournal->enters.size(), 1u);
    EXPECT_EQ(limbJournal->enters[0].gameObject->name(), "ground");
    EXPECT_NEAR(limb->transform()->position().y, 0.2f, 0.05f);
    EXPECT_NEAR(late->transform()->position().y, 0.2f, 0.05f);

    // The same ball on the default layer lands on the player instead.
    GameObject* solid = Ball("solid", {0, 4, 0}, 0.2f);
    Run(120);
    // On the ground the ball would be at 0.2. The player's top is at 2, so a height above 1.5 can
    // only come from resting on the capsule.
    EXPECT_GT(solid->transform()->position().y, 1.5f);
    EXPECT_FALSE(playerJournal->enters.empty());
}

// What a handler does to the objects of its own notice.
enum class Act { DestroySelf, DestroySelfNow, DestroyOther, DestroyOtherNow, DeactivateSelf, DestroyBodyOnly };

// Runs the same pile of balls once for each action.
class DestroyInNoticeTest : public PhysicsFixture, public ::testing::WithParamInterface<Act> {};

TEST_P(DestroyInNoticeTest, RemovesTheBodySafely) {
    const Act act = GetParam();
    StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    // These references read as null once their object is destroyed, so the checks at the end can
    // ask about balls that may be gone.
    std::vector<Ref<GameObject>> balls;
    for (int i = 0; i < 6; ++i) {
        // Neighbours are about 0.46 apart (0.45 across, 0.1 up) with a combined radius of 0.5, so
        // they overlap from the start. One step can therefore hold several contacts of the same
        // ball, and a handler may remove an object that other contacts still mention.
        GameObject* ball = Ball("ball" + std::to_string(i), {i * 0.45f, 0.5f + 0.1f * i, 0}, 0.25f);
        auto* j = ball->AddComponent<Journal>();
        // The action is captured by value, since the handler runs later, during the steps.
        j->onEnter = [act](Journal& self, const Collision& c) {
            GameObject* other = c.gameObject;
            switch (act) {
                case Act::DestroySelf: Object::Destroy(self.gameObject()); break;
                case Act::DestroySelfNow: Object::DestroyImmediate(self.gameObject()); break;
                case Act::DestroyOther: Object::Destroy(other); break;
                case Act::DestroyOtherNow: Object::DestroyImmediate(other); break;
                case Act::DeactivateSelf: self.gameObject()->SetActive(false); break;
                case Act::DestroyBodyOnly: Object::DestroyImmediate(self.GetComponent<Rigidbody>()); break;
            }
        };
        balls.emplace_back(ball);
    }
    Run(120);
    // Whatever each handler removed, the world keeps stepping with what is left.
    GameObject* late = Ball("late", {0, 3, 0}, 0.25f);
    Run(120);
    // Some actions may take the ground away too, so the new ball is only required to fall, not to
    // land.
    EXPECT_LT(late->transform()->position().y, 3.0f);
    // Every ball touches a neighbour or the ground at some point, so none may be left when each
    // removes itself.
    if (act == Act::DestroySelf || act == Act::DestroySelfNow) {
        for (auto& b : balls) EXPECT_EQ(b.get(), nullptr);
    }
    // Here the object and its collider stay, and the collider must no longer point to the body
    // that was removed.
    if (act == Act::DestroyBodyOnly) {
        for (auto& b : balls) {
            ASSERT_NE(b.get(), nullptr);
            EXPECT_EQ(b->GetComponent<Rigidbody>(), nullptr);
            EXPECT_EQ(b->GetComponent<SphereCollider>()->attachedRigidbody(), nullptr);
        }
    }
}

// No name generator is given, so GoogleTest numbers the cases in the order of this list.
INSTANTIATE_TEST_SUITE_P(Actions, DestroyInNoticeTest,
                         ::testing::Values(Act::DestroySelf, Act::DestroySelfNow, Act::DestroyOther, Act::DestroyOtherNow,
                                           Act::DeactivateSelf, Act::DestroyBodyOnly));

TEST_F(ContactsTest, InactiveGroundLetsBodiesThroughUntilItComesBack) {
    GameObject* ground = StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    ground->SetActive(false);
    GameObject* ball = Ball("ball", {0, 1, 0}, 0.25f);
    Run(30);
    // A solid ground would have held the ball at 0.25, so a height below 0 proves that it passed
    // through.
    EXPECT_LT(ball->transform()->position().y, 0.0f);
    // The ball goes back above the surface before the ground returns, otherwise it would start
    // inside or below the box.
    ball->GetComponent<Rigidbody>()->setPosition({0, 1, 0});
    ground->SetActive(true);
    Run(90);
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.05f);
}

TEST_F(ContactsTest, TriggerThatTurnsSolidStopsBodies) {
    GameObject* goal = StaticBox("goal", {2, 0, 0}, {1, 2, 2});
    auto* box = goal->GetComponent<BoxCollider>();
    box->setIsTrigger(true);
    GameObject* ball = Ball("ball", {0, 0, 0}, 0.25f, false);
    ball->GetComponent<Rigidbody>()->setVelocity({4, 0, 0});
    Run(60);
    // The box spans x 1.5 to 2.5. One second at 4 units a second brings an unhindered ball to
    // about x = 4.
    EXPECT_GT(ball->transform()->position().x, 3.0f);
    box->setIsTrigger(false);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->setPosition({0, 0, 0});
    rb->setVelocity({4, 0, 0});
    Run(60);
    // Against the solid box the ball's centre can get no further than 1.25, its radius short of
    // the near face.
    EXPECT_LT(ball->transform()->position().x, 1.5f);
}

TEST_F(ContactsTest, ABodysTriggerKeepsWorkingWhenTheBodyIsRescaled) {
    // A trigger child of a rigid body, then the body grows: the trigger's own collision object
    // must take the rebuilt shape (it held the freed one and crashed the next step).
    GameObject* body = GameObject::Create("body");
    body->AddComponent<Rigidbody>()->setIsKinematic(true);
    body->AddComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    GameObject* sensor = GameObject::Create("sensor", body->transform());
    auto* sphere = sensor->AddComponent<SphereCollider>();
    sphere->setRadius(0.5f);
    sphere->setIsTrigger(true);
    auto* journal = sensor->AddComponent<Journal>();
    // These steps put the unscaled shapes to use first, so that the scaling below has to replace
    // them in a running simulation.
    Run(2);
    body->transform()->setLocalScale({3, 3, 3});
    Run(2);
    // A ball 1.2 away: outside the old sphere, inside the grown one (radius 1.5).
    Ball("ball", {1.2f, 0, 0}, 0.1f, false);
    Run(3);
    // The body's own box reaches only 0.75 after scaling and the ball starts at 1.1, so the grown
    // sensor is the only thing it can touch.
    EXPECT_FALSE(journal->triggerEnters.empty());
}

}  // namespace
