/*
 * Exercises the 2D physics through the engine's frame loop: falling and landing, point queries, a
 * spring that drags a body, and trigger notices. Scenes are built by hand or with the Box helper,
 * and a Journal2D counts the notices that reach its object. The fixture resets the engine and the
 * 2D settings before installing the physics server, and resets both again afterwards, so tests do
 * not see each other's objects.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsServer2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/SpringJoint2D.h"

using namespace engine;

namespace {

// Keeps counts and the most recent other collider. The pointer is shared by both kinds of notice
// and does not own anything, so it is meaningful only while that collider exists.
struct Journal2D : Component {
    int collisions = 0, triggers = 0;
    Collider2D* last = nullptr;
    void OnCollisionEnter2D(const Collision2D& c) override {
        ++collisions;
        last = c.collider;
    }
    void OnTriggerEnter2D(Collider2D& c) override {
        ++triggers;
        last = &c;
    }
};

struct Physics2DTest : ::testing::Test {
    void SetUp() override {
        Engine::Get().Reset();
        Physics2D::Reset();
        PhysicsServer2D::Install();
    }
    void TearDown() override {
        Engine::Get().Reset();
        Physics2D::Reset();
    }
    // Without a body the box acts as a static collider. The position is set with z = 0, so a test
    // that needs depth sets it afterwards.
    static GameObject* Box(const char* name, Vector2 pos, Vector2 size, bool body) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition({pos.x, pos.y, 0});
        go->AddComponent<BoxCollider2D>()->setSize(size);
        if (body) go->AddComponent<Rigidbody2D>();
        return go;
    }
};

TEST_F(Physics2DTest, BodiesFallOntoStaticCollidersAndReportIt) {
    GameObject* ground = Box("ground", {0, -0.5f}, {20, 1}, false);
    GameObject* crate = Box("crate", {0, 3}, {1, 1}, true);
    auto* journal = crate->AddComponent<Journal2D>();
    // The simulation works in x and y only, so writing the body's pose back must leave this z
    // alone.
    crate->transform()->setPosition({0, 3, 5});  // depth is kept
    Engine::Get().RunFrames(120);
    // The ground's top is at y = 0 and the crate is 1 high, so its centre comes to rest at 0.5.
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(crate->transform()->position().z, 5.0f);
    EXPECT_EQ(journal->collisions, 1);
    EXPECT_EQ(journal->last, ground->GetComponent<BoxCollider2D>());
}

// No frame is run here, so the queries must work from the current transforms, also after the box
// is moved.
TEST_F(Physics2DTest, OverlapPointFindsTheCollidersUnderAPoint) {
    GameObject* a = Box("a", {0, 0}, {2, 2}, true);
    a->GetComponent<Rigidbody2D>()->setGravityScale(0.0f);
    GameObject* circle = GameObject::Create("circle");
    circle->transform()->setPosition({3, 0, 0});
    circle->AddComponent<CircleCollider2D>()->setRadius(0.5f);
    EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0.9f}), a->GetComponent<BoxCollider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({3.4f, 0}), circle->GetComponent<CircleCollider2D>());
    // The offset from the centre is (0.4, 0.4), a distance of about 0.57 against a radius of 0.5.
    EXPECT_EQ(Physics2D::OverlapPoint({3.4f, 0.4f}), nullptr);  // outside the circle, inside its box
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}), nullptr);
    EXPECT_EQ(a->GetComponent<BoxCollider2D>()->attachedRigidbody(), a->GetComponent<Rigidbody2D>());
    EXPECT_EQ(circle->GetComponent<CircleCollider2D>()->attachedRigidbody(), nullptr);
    a->transform()->setPosition({10, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPointAll({10, 0}).size(), 1u);
    // An empty layer mask admits nothing, even though the box is at that point.
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}, 0), nullptr);
}

// The drag widget's set-up: a kinematic dragger springs a body to the pointer.
TEST_F(Physics2DTest, SpringJointPullsTheConnectedBodyToTheDragger) {
    GameObject* crate = Box("crate", {0, 0}, {1, 1}, true);
    auto* body = crate->GetComponent<Rigidbody2D>();
    body->setGravityScale(0.0f);
    GameObject* dragger = GameObject::Create("Rigidbody2D dragger");
    dragger->transform()->setPosition({0.3f, 0.2f, 0});
    dragger->AddComponent<Rigidbody2D>()->setIsKinematic(true);
    auto* spring = dragger->AddComponent<SpringJoint2D>();
    spring->setAutoConfigureDistance(false);
    spring->setDampingRatio(5.0f);
    spring->setFrequency(2.5f);
    // The anchor is given in the body's own space. The crate sits unrotated at the origin, so the
    // grabbed point is still (0.3, 0.2) after conversion.
    spring->setConnectedAnchor(body->GetPoint({0.3f, 0.2f}));
    spring->setConnectedBody(body);
    body->setDrag(10.0f);
    for (int i = 0; i < 180; ++i) {
        // The dragger moves from x = 0.3 to 4.3 during the first 60 frames and then waits 120 more
        // for the spring to settle. The crate is held 0.3 right of its centre, so the centre
        // should end near 4.0.
        dragger->transform()->setPosition({0.3f + 4.0f * std::min(1.0f, i / 60.0f), 0.2f, 0});
        Engine::Get().RunFrames(1);
    }
    EXPECT_TRUE(spring->isHolding());
    EXPECT_NEAR(crate->transform()->position().x, 4.0f, 0.3f);
    spring->setConnectedBody(nullptr);
    // Clearing the connected body releases the spring at once, without a frame in between.
    EXPECT_FALSE(spring->isHolding());
    Vector2 at = body->position();
    dragger->transform()->setPosition({-5, 0, 0});
    Engine::Get().RunFrames(30);
    // The dragger is now far to the left, so a spring that still pulled would move the crate well
    // beyond this tolerance.
    EXPECT_NEAR(body->position().x, at.x, 0.2f);
}

TEST_F(Physics2DTest, TriggersReportOnEnterAndDestroyingInsideIsSafe) {
    GameObject* zone = Box("zone", {0, 0}, {2, 2}, false);
    zone->GetComponent<BoxCollider2D>()->setIsTrigger(true);
    auto* zoneJournal = zone->AddComponent<Journal2D>();
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->setPosition({0, 3, 0});
    ball->AddComponent<CircleCollider2D>()->setRadius(0.25f);
    ball->AddComponent<Rigidbody2D>();
    // Destroys its own object in the middle of the notice. The zone must still get its one notice
    // for the same pair.
    struct Vanish : Component {
        void OnTriggerEnter2D(Collider2D&) override { Object::DestroyImmediate(gameObject()); }
    };
    ball->AddComponent<Vanish>();
    // Taken before the frames run, because the plain pointer must not be used once the ball has
    // destroyed itself.
    Ref<GameObject> ref(ball);
    Engine::Get().RunFrames(90);
    EXPECT_EQ(zoneJournal->triggers, 1);
    EXPECT_EQ(ref.get(), nullptr);
}

}  // namespace
