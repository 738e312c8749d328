/*
 * Checks raycasts and overlap queries against small scenes: which collider is found, what the hit
 * reports, and how layer masks, trigger handling, range and activity narrow the result. No test
 * here runs a step, so the queries must see objects as they were just created, moved, relayered or
 * deactivated.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsTestSupport.h"

using namespace engine;
using namespace physics_test;

namespace {

using QueriesTest = PhysicsFixture;

// The ray starts at y = 10 and points down. The tops of zone, crate and floor are at 4.5, 2.5 and
// 0, so the hits lie at distances 5.5, 7.5 and 10.
TEST_F(QueriesTest, RaycastFindsTheNearestColliderItsMaskAllows) {
    const int ground = LayerMask::NameToLayer("Ground");
    GameObject* floor = StaticBox("floor", {0, -0.5f, 0}, {10, 1, 10}, ground);
    GameObject* crate = StaticBox("crate", {0, 2, 0}, {1, 1, 1});
    GameObject* zone = StaticBox("zone", {0, 4, 0}, {1, 1, 1});
    zone->GetComponent<BoxCollider>()->setIsTrigger(true);

    RaycastHit hit;
    // With the default arguments a trigger counts as a hit, so the zone hides the crate below it.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, zone->GetComponent<BoxCollider>());
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, Physics::Infinity, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, crate->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit.transform(), crate->transform());

    // The mask admits the ground layer only, so the ray ignores both boxes on the default layer
    // above the floor.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100.0f, 1 << ground));
    EXPECT_EQ(hit.collider, floor->GetComponent<BoxCollider>());
    // Five units end at y = 5, half a unit above the zone.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 5.0f));  // too short
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 1, 0}));
    // A zero direction gives no ray at all and must come back as a miss.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 0, 0}));

    auto all = Physics::RaycastAll({0, 10, 0}, {0, -1, 0});
    // The results are expected nearest first, and triggers are included here too.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject(), zone);
    EXPECT_EQ(all[1].collider->gameObject(), crate);
    EXPECT_EQ(all[2].collider->gameObject(), floor);

    // Moved by code, found where it now is without waiting for a step.
    crate->transform()->setPosition({5, 2, 0});
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, hit, 100.0f));
    EXPECT_EQ(hit.collider->gameObject(), crate);
}

// The spheres cover x -1.4 to -0.6 and 0.6 to 1.4, so a ray at x = 0 goes between them. The hit
// names the child in its collider, but its transform is that of the body.
TEST_F(QueriesTest, RaycastReportsTheBodyAndTheChildColliderItHit) {
    GameObject* body = GameObject::Create("body");
    body->transform()->setPosition({0, 0, 5});
    auto* rb = body->AddComponent<Rigidbody>();
    rb->setIsKinematic(true);
    GameObject* left = GameObject::Create("left", body->transform());
    left->transform()->setLocalPosition({-1, 0, 0});
    left->AddComponent<SphereCollider>()->setRadius(0.4f);
    GameObject* right = GameObject::Create("right", body->transform());
    right->transform()->setLocalPosition({1, 0, 0});
    right->AddComponent<SphereCollider>()->setRadius(0.4f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), right);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform(), body->transform());
    ASSERT_TRUE(Physics::Raycast({-1, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), left);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(QueriesTest, OverlapQueriesReturnTheTouchedColliders) {
    GameObject* a = StaticBox("a", {0, 0, 0}, {1, 1, 1});
    GameObject* b = Ball("b", {1.2f, 0, 0}, 0.5f, false);
    GameObject* far = StaticBox("far", {10, 0, 0}, {1, 1, 1});
    (void)far;
    // Sorted, so the comparisons do not depend on the order in which a query returns its
    // colliders.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject()->name());
        std::sort(out.begin(), out.end());
        return out;
    };
    // The sphere covers x 0.3 to 0.9, the box ends at 0.5 and the ball begins at 0.7, so both are
    // touched. The far box must not appear in any result.
    EXPECT_EQ(names(Physics::OverlapSphere({0.6f, 0, 0}, 0.3f)), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(names(Physics::OverlapSphere({-2, 0, 0}, 0.5f)), std::vector<std::string>{});
    EXPECT_EQ(names(Physics::OverlapBox({0, 0, 0}, {0.2f, 0.2f, 0.2f})), std::vector<std::string>{"a"});
    b->setLayer(LayerMask::NameToLayer("Ground"));
    // Mask 1 is the default layer alone. The ball has just moved to Ground and drops out at once.
    EXPECT_EQ(names(Physics::OverlapSphere({0.6f, 0, 0}, 0.3f, 1)), std::vector<std::string>{"a"});
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({0, 3, 0}, 0.1f));
    a->SetActive(false);
    // The same query found the box three lines earlier, so only the deactivation can explain the
    // miss.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.1f));
}

}  // namespace
