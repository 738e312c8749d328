/*
 * Builds a jointed figure of eleven limbs and checks that it holds together while it is kinematic,
 * carried, thrown or at rest, and that single joints respect their limits and release when a body
 * goes away. BuildFigure turns the kLimbs table into nested objects with a collider, a body and a
 * joint to the parent limb. Figures start kinematic, and a test switches the limbs to dynamic when
 * they should fall. JointGap then measures how far a joint has been pulled apart, which is the
 * main sign of a failing solver.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestSupport.h"

using namespace engine;
using namespace physics_test;

namespace {

using RagdollTest = PhysicsFixture;

// One row of the figure. Positions and joint points are measured from the feet, not from the
// parent limb, and the root row leaves joint and axis empty because it gets no joint.
struct Limb {
    const char* name;
    int parent;  // index of the limb it hangs from, -1 for the pelvis
    Collider::Kind kind;
    Vector3 pos;
    Vector3 size;  // box size; (radius, height, direction) for a capsule; (radius) for a sphere
    Vector3 joint;
    Vector3 axis;
};

// A figure standing with its feet at the origin, limbs nested like bones.
const Limb kLimbs[] = {
    {"pelvis", -1, Collider::Kind::Box, {0, 1.0f, 0}, {0.4f, 0.25f, 0.25f}, {}, {}},
    {"chest", 0, Collider::Kind::Box, {0, 1.35f, 0}, {0.45f, 0.35f, 0.25f}, {0, 1.17f, 0}, {0, 1, 0}},
    {"head", 1, Collider::Kind::Sphere, {0, 1.7f, 0}, {0.15f, 0, 0}, {0, 1.55f, 0}, {0, 1, 0}},
    {"armL", 1, Collider::Kind::Capsule, {-0.35f, 1.35f, 0}, {0.06f, 0.3f, 0}, {-0.25f, 1.45f, 0}, {-1, 0, 0}},
    {"forearmL", 3, Collider::Kind::Capsule, {-0.65f, 1.35f, 0}, {0.05f, 0.3f, 0}, {-0.5f, 1.35f, 0}, {-1, 0, 0}},
    {"armR", 1, Collider::Kind::Capsule, {0.35f, 1.35f, 0}, {0.06f, 0.3f, 0}, {0.25f, 1.45f, 0}, {1, 0, 0}},
    {"forearmR", 5, Collider::Kind::Capsule, {0.65f, 1.35f, 0}, {0.05f, 0.3f, 0}, {0.5f, 1.35f, 0}, {1, 0, 0}},
    {"legL", 0, Collider::Kind::Capsule, {-0.12f, 0.6f, 0}, {0.08f, 0.4f, 1}, {-0.12f, 0.87f, 0}, {0, -1, 0}},
    {"shinL", 7, Collider::Kind::Capsule, {-0.12f, 0.15f, 0}, {0.07f, 0.4f, 1}, {-0.12f, 0.37f, 0}, {0, -1, 0}},
    {"legR", 0, Collider::Kind::Capsule, {0.12f, 0.6f, 0}, {0.08f, 0.4f, 1}, {0.12f, 0.87f, 0}, {0, -1, 0}},
    {"shinR", 9, Collider::Kind::Capsule, {0.12f, 0.15f, 0}, {0.07f, 0.4f, 1}, {0.12f, 0.37f, 0}, {0, -1, 0}},
};

// Rows are handled in table order and look up their parent in the parts built so far, so a parent
// must stand before its children in kLimbs. The returned list has the same order: 0 is the pelvis,
// 1 the chest, 2 the head.
std::vector<GameObject*> BuildFigure(Vector3 feet, int layer, PhysicMaterial material = {}) {
    std::vector<GameObject*> parts;
    for (const Limb& l : kLimbs) {
        Transform* parent = l.parent >= 0 ? parts[l.parent]->transform() : nullptr;
        GameObject* go = GameObject::Create(l.name, parent);
        go->setLayer(layer);
        // Sets the world position after parenting, so the table's figure coordinates apply
        // directly however deep the limb is nested.
        go->transform()->setPosition(feet + l.pos);
        if (l.kind == Collider::Kind::Box) {
            go->AddComponent<BoxCollider>()->setSize(l.size);
        } else if (l.kind == Collider::Kind::Sphere) {
            go->AddComponent<SphereCollider>()->setRadius(l.size.x);
        } else {
            auto* c = go->AddComponent<CapsuleCollider>();
            c->setRadius(l.size.x);
            c->setHeight(l.size.y);
            // The third number selects the capsule's long axis: 0 is x for the outstretched arms,
            // 1 is y for the legs.
            c->setDirection(static_cast<int>(l.size.z));
        }
        go->GetComponent<Collider>()->setMaterial(material);
        auto* rb = go->AddComponent<Rigidbody>();
        // The limbs stay where they are put until a test makes them dynamic.
        rb->setIsKinematic(true);
        rb->setInterpolation(RigidbodyInterpolation::Interpolate);
        rb->setCollisionDetectionMode(CollisionDetectionMode::Continuous);
        if (l.parent >= 0) {
            auto* j = go->AddComponent<CharacterJoint>();
            j->setConnectedBody(parts[l.parent]->GetComponent<Rigidbody>());
            // The joint point is converted into the limb's own space. For forearmL, placed at x =
            // -0.65 with its joint at -0.5, the anchor becomes (0.15, 0, 0).
            j->setAnchor(go->transform()->InverseTransformPoint(feet + l.joint));
            j->setAxis(l.axis);
            // The swing axis has to be perpendicular to the twist axis. Spine and legs twist
            // around y and take x, the arms twist around x and take y.
            j->setSwingAxis(std::fabs(l.axis.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0});
            j->setLowTwistLimit({-28.6f});
            j->setHighTwistLimit({28.6f});
            j->setSwing1Limit({40.1f});
            j->setSwing2Limit({40.1f});
        }
        parts.push_back(go);
    }
    return parts;
}

// Distance between where a joint sits on its own limb and on the limb it hangs from.
float JointGap(GameObject* limb) {
    auto* j = limb->GetComponent<CharacterJoint>();
    Vector3 onSelf = limb->transform()->TransformPoint(j->anchor());
    Vector3 onOther = j->connectedBody()->transform()->TransformPoint(j->connectedAnchor());
    return Vector3::Distance(onSelf, onOther);
}

TEST_F(RagdollTest, KinematicFigureSwitchedToDynamicFallsApartAndStaysJointed) {
    StaticBox("ground", {0, -0.5f, 0}, {40, 1, 40}, LayerMask::NameToLayer("Ground"));
    // On this layer the limbs meet the ground but not each other, so neighbours that overlap at a
    // joint do not push themselves apart.
    auto parts = BuildFigure({0, 0, 0}, LayerMask::NameToLayer("OnlyGround"));
    Run(30);
    EXPECT_NEAR(parts[0]->transform()->position().y, 1.0f, 1e-4f);  // kinematic: stays as placed
    for (std::size_t i = 1; i < parts.size(); ++i) {
        EXPECT_TRUE(parts[i]->GetComponent<CharacterJoint>()->isHolding()) << parts[i]->name();
        EXPECT_LT(JointGap(parts[i]), 1e-3f) << parts[i]->name();
    }

    // A shove to one side, as a hit would give.
    for (GameObject* p : parts) {
        auto* rb = p->GetComponent<Rigidbody>();
        rb->setIsKinematic(false);
        // All limbs get the same velocity, so the shove itself puts no strain on the joints.
        rb->setVelocity({3, 0, 0});
    }
    // Tracked over all 240 steps, because a joint that opens during the fall and closes again
    // would not show in the final pose.
    float worstGap = 0.0f;
    for (int f = 0; f < 240; ++f) {
        Run(1);
        for (std::size_t i = 1; i < parts.size(); ++i) worstGap = std::max(worstGap, JointGap(parts[i]));
    }
    EXPECT_LT(worstGap, 0.1f);
    EXPECT_LT(parts[0]->transform()->position().y, 0.5f);  // the pelvis fell
    EXPECT_GT(parts[0]->transform()->position().x, 0.3f);
    for (GameObject* p : parts) EXPECT_GT(p->transform()->position().y, 0.0f) << p->name();

    // Detached from its parent limb the chest keeps its place and its joint.
    Vector3 chest = parts[1]->transform()->position();
    // The joint links the bodies, not the transforms, so leaving the hierarchy must neither move
    // the chest nor release it.
    parts[1]->transform()->SetParent(nullptr);
    Run(1);
    EXPECT_NEAR(Vector3::Distance(parts[1]->transform()->position(), chest), 0.0f, 0.1f);
    EXPECT_LT(JointGap(parts[1]), 0.1f);
}

// A figure carried by a walking body follows it while kinematic, then falls on its own once cut loose.
TEST_F(RagdollTest, CarriedFigureFollowsItsBodyAndFallsWhenCutLoose) {
    const int ground = LayerMask::NameToLayer("Ground");
    StaticBox("ground", {0, -0.5f, 0}, {40, 1, 40}, ground);
    GameObject* player = GameObject::Create("player");
    player->transform()->setPosition({0, 1, 0});
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->setHeight(2.0f);
    capsule->setRadius(0.3f);
    auto* body = player->AddComponent<Rigidbody>();
    // Keeps the capsule upright while it is moved along.
    body->setFreezeRotation(true);
    auto parts = BuildFigure({0, 0, 0}, LayerMask::NameToLayer("OnlyGround"));
    // Only the pelvis is attached. The other limbs hang below it in the hierarchy and come along.
    parts[0]->transform()->SetParent(player->transform());
    Run(30);
    for (int i = 0; i < 60; ++i) {
        // Sixty moves of 0.05 add up to the 3.0 expected below.
        body->MovePosition(body->position() + Vector3{0.05f, 0, 0});
        Run(1);
    }
    EXPECT_NEAR(player->transform()->position().x, 3.0f, 1e-3f);
    // The tolerance is slightly more than one step's movement of 0.05, so the head may trail the
    // player by a step.
    EXPECT_NEAR(parts[2]->GetComponent<Rigidbody>()->position().x, 3.0f, 0.06f);  // the head came along
    EXPECT_NEAR(parts[2]->GetComponent<Rigidbody>()->position().y, 1.7f, 0.05f);

    // The figure must be cut loose before the player is deactivated, or its limbs would be
    // switched off together with their parent.
    parts[0]->transform()->SetParent(nullptr);
    for (GameObject* p : parts) p->GetComponent<Rigidbody>()->setIsKinematic(false);
    player->SetActive(false);
    Run(180);
    EXPECT_LT(parts[2]->transform()->position().y, 0.6f);
    for (std::size_t i = 1; i < parts.size(); ++i) EXPECT_LT(JointGap(parts[i]), 0.1f) << parts[i]->name();
}

// A figure dropped, thrown or sent tumbling onto the floor settles within a few seconds and sleeps,
// still jointed. Its round limbs carry rolling resistance, as the game's figures do.
TEST_F(RagdollTest, FallenFigureComesToRestAndSleeps) {
    const struct {
        const char* name;
        Vector3 velocity;
        Vector3 spin;
    } cases[] = {{"dropped", {0, 0, 0}, {0, 0, 0}}, {"thrown", {6, 2, 1}, {0, 0, -3}}, {"tumbling", {0, 4, -3}, {3, 1, 0}}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Each case needs an empty scene, since the fixture's own reset happens only once for the
        // whole loop.
        Engine::Get().Reset();
        StaticBox("ground", {0, -0.5f, 0}, {200, 1, 200}, LayerMask::NameToLayer("Ground"));
        PhysicMaterial limb;
        limb.rollingFriction = 0.1f;
        // The feet start 0.6 above the floor, so even the case without any velocity has some way
        // to fall.
        auto parts = BuildFigure({0, 0.6f, 0}, LayerMask::NameToLayer("OnlyGround"), limb);
        Run(2);
        for (GameObject* p : parts) {
            auto* rb = p->GetComponent<Rigidbody>();
            rb->setIsKinematic(false);
            rb->setVelocity(tc.velocity);
            rb->setAngularVelocity(tc.spin);
        }
        // Stays at -1 if the figure never sleeps, which the first check after the loop reports.
        float asleepAt = -1.0f;
        // Runs at most 480 steps and ends at the first one in which every limb sleeps. Dividing
        // that step number by 60 gives the seconds.
        for (int f = 1; f <= 8 * 60 && asleepAt < 0.0f; ++f) {
            Run(1);
            bool all = true;
            for (GameObject* p : parts) all = all && p->GetComponent<Rigidbody>()->IsSleeping();
            if (all) asleepAt = f / 60.0f;
        }
        EXPECT_GT(asleepAt, 0.0f) << "still moving after 8 s";
        EXPECT_LT(asleepAt, 6.0f);
        for (GameObject* p : parts) {
            // Compared exactly: a sleeping body must have no leftover velocity at all.
            EXPECT_EQ(p->GetComponent<Rigidbody>()->velocity(), Vector3::zero()) << p->name();
            EXPECT_GT(p->transform()->position().y, 0.0f) << p->name();
        }
        for (std::size_t i = 1; i < parts.size(); ++i) EXPECT_LT(JointGap(parts[i]), 0.05f) << parts[i]->name();
    }
}

TEST_F(RagdollTest, JointsLetGoWhenABodyGoesAndHoldAgainWhenItReturns) {
    auto parts = BuildFigure({0, 0, 0}, 0);
    Run(1);
    // Part 2 is also a child of part 1, so switching off the chest takes the head and this joint's
    // own object with it.
    auto* joint = parts[2]->GetComponent<CharacterJoint>();  // head on chest
    ASSERT_TRUE(joint->isHolding());
    parts[1]->SetActive(false);  // the chest and everything below it
    // The release is visible at once, while holding again is only checked after a step.
    EXPECT_FALSE(joint->isHolding());
    parts[1]->SetActive(true);
    Run(1);
    EXPECT_TRUE(joint->isHolding());
    // Removes just the body. The chest object stays, but the joint has nothing left to hold on to
    // and must report a null connected body.
    Object::DestroyImmediate(parts[1]->GetComponent<Rigidbody>());
    Run(1);
    EXPECT_FALSE(joint->isHolding());
    EXPECT_EQ(joint->connectedBody(), nullptr);
}

// Twisting a body held to the world stops at the low or the high limit, whichever it turns towards.
TEST_F(RagdollTest, TwistStopsAtItsLowAndHighLimits) {
    // Four radians a second for one second would turn the ball by about 229 degrees, far past
    // either limit, so the final angle shows which limit stopped it.
    const struct {
        float spin;
        float expected;
    } cases[] = {{4.0f, 60.0f}, {-4.0f, -10.0f}};
    for (const auto& tc : cases) {
        Engine::Get().Reset();
        GameObject* go = Ball("spinner", {0, 0, 0}, 0.3f, false);
        // No connected body is set, so the joint ties the ball to the world.
        auto* j = go->AddComponent<CharacterJoint>();
        j->setAxis({0, 1, 0});
        j->setSwingAxis({1, 0, 0});
        j->setLowTwistLimit({-10.0f});
        j->setHighTwistLimit({60.0f});
        Run(1);
        auto* rb = go->GetComponent<Rigidbody>();
        for (int i = 0; i < 60; ++i) {
            // Renewed before every step, because stopping at the limit takes the spin away.
            rb->setAngularVelocity({0, tc.spin, 0});
            Run(1);
        }
        float angle = go->transform()->eulerAngles().y;
        // Euler angles are read here as 0 to 360, so a turn of -10 arrives as 350 and is brought
        // back to -10.
        if (angle > 180.0f) angle -= 360.0f;
        EXPECT_NEAR(angle, tc.expected, 6.0f) << tc.spin;
    }
}

// Only one of the two balls has gravity. The other would stay where it is, so keeping their
// distance of 1 while falling means that the joint pulls it down too.
TEST_F(RagdollTest, FixedJointHoldsTwoBodiesTogether) {
    GameObject* a = Ball("a", {0, 5, 0}, 0.25f);
    GameObject* b = Ball("b", {1, 5, 0}, 0.25f, false);
    auto* j = a->AddComponent<FixedJoint>();
    j->setConnectedBody(b->GetComponent<Rigidbody>());
    Run(30);
    EXPECT_LT(a->transform()->position().y, 4.5f);
    EXPECT_NEAR(Vector3::Distance(a->transform()->position(), b->transform()->position()), 1.0f, 0.02f);
}

}  // namespace
