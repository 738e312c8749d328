/*
 * Checks how Transform combines position, rotation and scale through parents, and how parenting
 * affects which components get updates. Objects live in the one Engine instance, so the fixture
 * resets it on both sides of a test and names or hierarchies cannot carry over.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"

using namespace engine;

namespace {

struct TransformTest : ::testing::Test {
    void SetUp() override { Engine::Get().Reset(); }
    void TearDown() override { Engine::Get().Reset(); }
};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTest, WorldPlacementThroughParents) {
    Transform* parent = GameObject::Create("p")->transform();
    parent->setPosition({10, 0, 0});
    parent->setRotation(Quaternion::Euler(0, 90, 0));
    parent->setLocalScale({2, 2, 2});
    Transform* child = GameObject::Create("c", parent)->transform();
    child->setLocalPosition({0, 0, 1});
    // The parent's 90 degree yaw turns local +z into world +x and its scale doubles the offset:
    // (0,0,1) becomes (2,0,0), plus 10 gives x = 12.
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), Vector3::right());
    ExpectNear(child->lossyScale(), {2, 2, 2});
    child->setPosition({10, 5, 0});
    // The world offset (0,5,0) lies on the yaw axis, so only the scale is undone: 5 / 2 = 2.5.
    ExpectNear(child->localPosition(), {0, 2.5f, 0});
    ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, ReparentKeepsOrDropsWorldPlacement) {
    Transform* a = GameObject::Create("a")->transform();
    a->setPosition({5, 0, 0});
    Transform* b = GameObject::Create("b")->transform();
    b->setPosition({1, 1, 1});
    b->SetParent(a, true);
    ExpectNear(b->position(), {1, 1, 1});
    ExpectNear(b->localPosition(), {-4, 1, 1});
    Transform* c = GameObject::Create("c")->transform();
    c->setPosition({1, 1, 1});
    c->SetParent(a, false);
    // With false the local (1,1,1) is kept and reread under a, so x becomes 5 + 1 = 6; b above
    // kept its world place and got local x 1 - 5 = -4.
    ExpectNear(c->position(), {6, 1, 1});
    EXPECT_EQ(a->childCount(), 2);
    EXPECT_EQ(c->GetSiblingIndex(), 1);
    c->SetAsFirstSibling();
    EXPECT_EQ(a->GetChild(0), c);
    // A parent cannot go under its own child.
    a->SetParent(c);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(TransformTest, LookAtAndRotateAround) {
    Transform* t = GameObject::Create("t")->transform();
    t->LookAt({0, 0, -5});
    ExpectNear(t->forward(), Vector3::back());
    t->setPosition({1, 0, 0});
    t->RotateAround(Vector3::zero(), Vector3::up(), 90);
    ExpectNear(t->position(), {0, 0, -1});
}

TEST_F(TransformTest, DeactivatingAParentStopsChildrenUpdates) {
    struct Counter : Component {
        int n = 0;
        void Update() override { ++n; }
    };
    GameObject* p = GameObject::Create("p");
    auto* c = GameObject::Create("c", p->transform())->AddComponent<Counter>();
    Engine::Get().Frame(0.016f);
    p->SetActive(false);
    Engine::Get().Frame(0.016f);
    // Only the first frame counted; the second ran with the parent inactive.
    EXPECT_EQ(c->n, 1);
    // Reparenting under an active object wakes it.
    c->transform()->SetParent(nullptr);
    Engine::Get().Frame(0.016f);
    EXPECT_EQ(c->n, 2);
}

}  // namespace
