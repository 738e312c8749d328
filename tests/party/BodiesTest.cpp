/*
 * Spawns party bodies from the real template and checks them standing under animation, hit and
 * thrown, fallen and asleep, or stripped of physics. A Player carries the gameplay side and its
 * Ragdoll the figure; Init joins the two, and a death detaches the figure and hands its limbs from
 * the animator to the physics. The tests drive that path by calling Init, OnCollisionEnter, Dead
 * or Detach directly and stepping frames with Run. Engine, physics and skin factory are shared
 * state, so they are reset before a body is built. Expected speeds and times count 60 frames to
 * the second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PartyTestSupport.h"
#include "shared/party/BodyTemplate.h"
#include "engine/anim/Animator.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"

using namespace party_test;

namespace {

// Adds physics to the party fixture. The reset comes before the install, so the server starts on a
// world just cleared, and physics is reset again once the base teardown is done.
struct BodiesTest : PartyFixture {
    void SetUp() override {
        PartyFixture::SetUp();
        // The factory belongs to the class, not to one player, so one set elsewhere would go on
        // building the figures here if it were not cleared.
        Player::SetSkinFactory(nullptr);  // the real default figure
        Physics::Reset();
        PhysicsServer::Install();
    }
    void TearDown() override {
        PartyFixture::TearDown();
        Physics::Reset();
    }
    // The seat indexes Seats().Players directly, so it must be 0 to 3. Init runs before the
    // return, so callers can use GetRagdoll() without stepping a frame first. With a null ctrl the
    // figure keeps the animator controller it was built with.
    Player* Body(int seat, Vector3 at = Vector3::zero(), std::shared_ptr<AnimatorController> ctrl = nullptr) {
        GameObject* go = content::party::BodyTemplate().Instantiate(at, Quaternion::identity());
        auto* p = go->GetComponent<Player>();
        p->Init(&Seats().Players[seat], std::move(ctrl));
        return p;
    }
};

// Eleven parts need ten joints: each part hangs from one other, except the root of the tree, which
// hangs from nothing. While the player lives the parts are kinematic with their physics off, so
// animation moves them and forces do not.
TEST_F(BodiesTest, TheDefaultFigureIsAJointedAnimatedRagdoll) {
    Player* p = Body(2);
    Ragdoll* r = p->GetRagdoll();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Parts().size(), 11u);
    EXPECT_EQ(r->transform()->parent(), p->transform());
    for (PartRagdoll* part : r->Parts()) {
        SCOPED_TRACE(part->gameObject()->name());
        ASSERT_NE(part->GetRigidbody(), nullptr);
        EXPECT_TRUE(part->GetRigidbody()->isKinematic());
        EXPECT_FALSE(part->IsEnabledPhysic());
        EXPECT_EQ(part->gameObject()->layer(), LayerMask::NameToLayer("OnlyGround"));
        EXPECT_EQ(part->GetPlayer(), p);
    }
    EXPECT_EQ(p->GetComponentsInChildren<CharacterJoint>(true).size(), 10u);
    ASSERT_NE(r->GetAnimator(), nullptr);
    for (const char* trigger : {"none", "run", "jump1", "slide", "win", "dance1", "dance2", "dance3", "dance4", "dance5",
                                "stay", "throw", "punch"})
        EXPECT_TRUE(r->GetAnimator()->HasParameter(trigger)) << trigger;

    // About 1.8 tall with the feet on the ground.
    float top = -1e9f, bottom = 1e9f;
    // The body stands at the origin, so world y is height above the ground. The checks pass with
    // the lowest point between -0.05 and 0.05 and the highest between 1.75 and 1.95.
    for (Renderer* mr : r->GetComponentsInChildren<Renderer>(true)) {
        top = std::max(top, mr->bounds().max().y);
        bottom = std::min(bottom, mr->bounds().min().y);
    }
    EXPECT_NEAR(bottom, 0.0f, 0.05f);
    EXPECT_NEAR(top, 1.85f, 0.1f);

    // The ground marker takes the seat colour; the figure keeps its own materials.
    EXPECT_EQ(p->_playerGroundView->_sprite->material()->color(), Seats().Players[2].Color);
    Transform* symbols = p->_playerGroundView->transform()->Find("Symbols");
    ASSERT_NE(symbols, nullptr);
    // The marker holds several symbols side by side and shows just the seat's own; for seat index
    // 2 that is the triangle, and its siblings must be off.
    for (Transform* t : symbols->children())
        EXPECT_EQ(t->gameObject()->activeSelf(), t->gameObject()->name() == "triangle") << t->gameObject()->name();
    Transform* item = GameObject::Create("Snowball")->transform();
    // The item becomes a child of the hand with a zero offset, so from then on it follows the
    // animated arm with no further code.
    p->AddedInHand(item);
    EXPECT_EQ(item->parent()->gameObject()->name(), "Hand");
    EXPECT_EQ(item->localPosition(), Vector3::zero());
}

// The ball ends up at x = 1 and the body at x = 3 with equal y and z, so the throw must have no y
// or z part. Each limb gets the same velocity, whatever its own place in the body.
TEST_F(BodiesTest, AHitFromTwoUnitsLeftThrowsEveryLimbRightAt18) {
    Player* p = Body(0, {3, 0, 0});
    Run(5);
    GameObject* bullet = GameObject::Create("Ball");
    bullet->transform()->setPosition(p->transform()->position() - Vector3(2, 0, 0));
    bullet->setTag("Bullet");
    int deadEvents = 0;
    p->OnDead.Add([&](Player*) { ++deadEvents; });
    Collision hit;
    hit.gameObject = bullet;
    hit.transform = bullet->transform();
    // The handler is called by hand, so no simulated contact is needed. No frame runs between this
    // call and the velocity checks either, so gravity has not yet touched the expected y of 0.
    p->OnCollisionEnter(hit);

    Ragdoll* r = p->GetRagdoll();
    EXPECT_TRUE(p->IsDead());
    EXPECT_FALSE(p->gameObject()->activeSelf()) << "the player is hidden";
    EXPECT_TRUE(r->gameObject()->activeInHierarchy()) << "the figure stays and falls";
    // Having no parent is what keeps the figure visible: still under the hidden player, it would
    // be inactive in the hierarchy too.
    EXPECT_EQ(r->transform()->parent(), nullptr);
    EXPECT_FALSE(r->GetAnimator()->enabled());
    for (PartRagdoll* part : r->Parts()) {
        SCOPED_TRACE(part->gameObject()->name());
        EXPECT_FALSE(part->GetRigidbody()->isKinematic());
        const Vector3 v = part->GetRigidbody()->velocity();
        EXPECT_NEAR(v.x, 18.0f, 1e-4f);
        EXPECT_NEAR(v.y, 0.0f, 1e-4f);
        EXPECT_NEAR(v.z, 0.0f, 1e-4f);
    }

    // Another ball: the event again, nothing else.
    p->OnCollisionEnter(hit);
    EXPECT_EQ(deadEvents, 2);
    Collision wall;
    wall.gameObject = GameObject::Create("Wall");
    p->OnCollisionEnter(wall);
    EXPECT_EQ(deadEvents, 2) << "only bullets kill";
}

// A fallen figure settles on the floor and goes to sleep, however it was hit, and costs no more
// physics time after that.
TEST_F(BodiesTest, AFallenFigureComesToRestAndSleeps) {
    const struct {
        const char* name;
        bool fromSource;
        Vector3 sourceOffset;
    } cases[] = {{"hit from the left", true, {-2, 0, 0}}, {"hit from behind", true, {0, 0.5f, -2}}, {"no source", false, {}}};
    // Each case starts from a reset engine, so the Updater and the floor have to be made again
    // before the body.
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Engine::Get().Reset();
        GameObject::Create("Updater")->AddComponent<org::quorvel::framework::Updater>();
        GameObject* floor = GameObject::Create("Floor");
        floor->setLayer(LayerMask::NameToLayer("Ground"));
        // A box 1 high centred at -0.5 has its top face at y = 0, the height of the figure's feet.
        // At 200 across, a thrown figure does not slide off the edge.
        floor->transform()->setPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->setSize({200, 1, 200});
        Player* p = Body(0);
        Run(5);
        GameObject* source = GameObject::Create("Ball");
        source->transform()->setPosition(p->transform()->position() + tc.sourceOffset);
        // A null source takes the other death path, in which the limbs get no push and carry on
        // with the motion they had.
        p->Dead(tc.fromSource ? source->transform() : nullptr);
        const auto& parts = p->GetRagdoll()->Parts();
        float asleepAt = -1.0f;
        // Steps up to 600 frames, or 10 s, and stops at the first one in which the whole figure
        // sleeps; a single waking part keeps the loop going. Frame 240 would give 240 / 60 = 4 s.
        // If that frame never comes, asleepAt stays -1 and the first check below fails.
        for (int f = 1; f <= 10 * 60 && asleepAt < 0.0f; ++f) {
            Run(1);
            bool all = true;
            for (PartRagdoll* part : parts) all = all && part->GetRigidbody()->IsSleeping();
            if (all) asleepAt = f / 60.0f;
        }
        EXPECT_GT(asleepAt, 0.0f) << "still moving after 10 s";
        // The limit lies below the 10 s the loop waits, so a figure that settles late is reported
        // differently from one that never settles.
        EXPECT_LT(asleepAt, 8.0f);
        for (PartRagdoll* part : parts) {
            // The floor's top is at 0, so a part centred at or below it has sunk into the floor.
            EXPECT_GT(part->transform()->position().y, 0.0f) << part->gameObject()->name();
            // The root part has no CharacterJoint and passes through the null test; the others
            // must still be held by theirs after the fall.
            EXPECT_TRUE(part->GetComponent<CharacterJoint>() == nullptr || part->GetComponent<CharacterJoint>()->isHolding());
        }
    }
}

// How far a limb's end swings toward the front of the limb it hangs from, in degrees (negative:
// toward the back).
float ForwardBend(Transform* limb) {
    // Undoing the parent's rotation leaves the limb's down axis as the parent sees it, so how the
    // fallen body lies does not matter. The parent must exist.
    const Vector3 d = Quaternion::Inverse(limb->parent()->rotation()) * limb->rotation() * Vector3::down();
    // A straight limb gives d = (0, -1, 0) and atan2(0, 1) = 0. Swung 30 degrees forward it gives
    // about (0, -0.87, 0.5), so 30; swung back, z is negative and so is the angle. A sideways lean
    // in x is ignored.
    return std::atan2(d.z, -d.y) * Mathf::Rad2Deg;
}

// Elbows fold only forward and knees only backward, whatever pose the figure died in and wherever
// the hit came from, while it falls and once it lies still.
TEST_F(BodiesTest, AFallenFigureBendsItsElbowsForwardAndItsKneesBack) {
    const struct {
        const char* pose;
        float at;  // normalised time in the clip
        bool fromSource;
        Vector3 sourceOffset;
    } cases[] = {
        {"stay", 0.0f, true, {0, 0.5f, 2}},   {"stay", 0.0f, true, {0, 0.5f, -2}}, {"run", 0.25f, true, {-2, 0, 0}},
        {"run", 0.75f, false, {}},             {"punch", 0.0f, true, {0, 1, 2}},    {"throw", 0.3f, true, {0, 1, -2}},
        {"jump1", 0.2f, false, {}},            {"slide", 0.5f, true, {2, 0, 0}},
    };
    // Contacts outpush the joints for a few steps: feet caught by the floor as the hit throws the
    // body, a hard landing. Past that the bends stay on their own side.
    const float slack = 12.0f;
    // Frames over the slack that a case may have among the 300 it samples. Frames are counted, not
    // limbs, so two joints wrong at once cost one.
    const int glitchFrames = 8;
    for (const auto& tc : cases) {
        SCOPED_TRACE(std::string(tc.pose) + (tc.fromSource ? " hit" : " no source"));
        Engine::Get().Reset();
        GameObject::Create("Updater")->AddComponent<org::quorvel::framework::Updater>();
        GameObject* floor = GameObject::Create("Floor");
        floor->setLayer(LayerMask::NameToLayer("Ground"));
        floor->transform()->setPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->setSize({200, 1, 200});
        Player* p = Body(0);
        Run(3);
        Ragdoll* r = p->GetRagdoll();
        // The pose is set straight on the animator, and the two frames after it let the bones take
        // it up before the death switches the animator off.
        r->GetAnimator()->Play(tc.pose, 0, tc.at);
        Run(2);
        GameObject* source = GameObject::Create("Ball");
        source->transform()->setPosition(p->transform()->position() + tc.sourceOffset);
        p->Dead(tc.fromSource ? source->transform() : nullptr);

        Transform* figure = r->transform();
        Transform* elbows[] = {figure->Find(content::party::limbs::ArmLowerL), figure->Find(content::party::limbs::ArmLowerR)};
        Transform* knees[] = {figure->Find(content::party::limbs::LegLowerL), figure->Find(content::party::limbs::LegLowerR)};
        float elbowBack = 0.0f, kneeFront = 0.0f;
        int wrongFrames = 0;
        for (int f = 0; f < 5 * 60; ++f) {
            Run(1);
            float worst = 0.0f;
            // Wrong means negative for an elbow and positive for a knee, so the elbow's sign is
            // turned to make both errors positive. An elbow at -15 with a knee at 4 gives worst =
            // 15, over the slack of 12; an elbow at 40 gives -40, which the starting 0 beats.
            for (Transform* e : elbows) worst = std::max(worst, -ForwardBend(e));
            elbowBack = std::max(elbowBack, worst);
            for (Transform* k : knees) {
                kneeFront = std::max(kneeFront, ForwardBend(k));
                worst = std::max(worst, ForwardBend(k));
            }
            if (worst > slack) ++wrongFrames;
        }
        EXPECT_LE(wrongFrames, glitchFrames) << "worst elbow bent back " << elbowBack << ", knee forward " << kneeFront;
        // At rest they lie inside their range.
        for (Transform* e : elbows) EXPECT_GT(ForwardBend(e), -5.0f) << e->gameObject()->name();
        // The range at rest is 5 degrees, tighter than the 12 allowed during the fall, as no
        // impact is pushing the joints any more.
        for (Transform* k : knees) EXPECT_LT(ForwardBend(k), 5.0f) << k->gameObject()->name();
    }
}

// A one-limb figure moved by hand, to read back the velocities it keeps.
struct LimbMotionTest : BodiesTest {};

TEST_F(LimbMotionTest, WithoutASourceLimbsKeepTheirMotionCappedAt8BeforeScaling) {
    struct Case {
        const char* name;
        Vector3 stepPerFrame;
        float yawPerFrame;
        Vector3 velocity;
        float angularY;  // the rate the limb tracked, degrees per second
    } cases[] = {
        {"walking pace", {0.1f, 0, 0}, 0.0f, {0.1f * 60 * 1.8f, 0, 0}, 0.0f},
        {"capped at 8", {0, 0, 0.5f}, 0.0f, {0, 0, 8 * 1.8f}, 0.0f},
        {"turning", {0, 0, 0}, 1.0f, {0, 0, 0}, 60.0f},
        {"turning across 0 degrees", {0, 0, 0}, -1.0f, {0, 0, 0}, -60.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp once before the body and will run TearDown once after it, so
        // the fixture has to bear both being repeated.
        SetUp();
        GameObject* body = GameObject::Create("Body");
        body->AddComponent<Player>();
        GameObject* fig = GameObject::Create("Figure", body->transform());
        GameObject* limb = GameObject::Create("Limb", fig->transform());
        limb->AddComponent<Rigidbody>()->setUseGravity(false);
        limb->AddComponent<SphereCollider>();
        // Parts() is read right after this line, so the limb with its body and collider is built
        // first.
        auto* ragdoll = fig->AddComponent<Ragdoll>();
        ASSERT_EQ(ragdoll->Parts().size(), 1u);
        PartRagdoll* part = ragdoll->Parts()[0];
        Run(1);
        for (int i = 0; i < 10; ++i) {
            limb->transform()->setPosition(limb->transform()->position() + c.stepPerFrame);
            limb->transform()->setEulerAngles({0, limb->transform()->eulerAngles().y + c.yawPerFrame, 0});
            Run(1);
        }
        // One degree of yaw per frame is 60 degrees per second. In the last case the yaw starts at
        // 0 and steps below it, and the rate must still come out as -60, not as nearly a full turn
        // per frame.
        EXPECT_NEAR(part->subRotationBody.y, c.angularY, 0.05f);
        // A zero vector means there is no push, which is what makes the limbs keep their tracked
        // motion.
        ragdoll->Detach(Vector3::zero());
        const Vector3 v = part->GetRigidbody()->velocity();
        EXPECT_NEAR(v.x, c.velocity.x, 1e-3f);
        EXPECT_NEAR(v.y, c.velocity.y, 1e-3f);
        EXPECT_NEAR(v.z, c.velocity.z, 1e-3f);
        TearDown();
    }
}

TEST_F(LimbMotionTest, APausedFrameKeepsTheRatesItHad) {
    GameObject* fig = GameObject::Create("Figure");
    GameObject* limb = GameObject::Create("Limb", fig->transform());
    limb->AddComponent<Rigidbody>();
    limb->AddComponent<SphereCollider>();
    auto* ragdoll = fig->AddComponent<Ragdoll>();
    PartRagdoll* part = ragdoll->Parts()[0];
    Run(1);
    limb->transform()->setPosition({0.1f, 0, 0});
    Run(1);
    // At time scale 0 a frame lasts no game time, so a rate worked out from it would be
    // meaningless. The 0.1 step made just before gave 0.1 × 60 = 6, and that must survive three
    // such frames.
    Time::setTimeScale(0.0f);
    Run(3);
    EXPECT_NEAR(part->subPositionBody.x, 6.0f, 1e-3f);
    ragdoll->Detach(Vector3::zero());
    EXPECT_NEAR(part->GetRigidbody()->velocity().x, 6.0f * 1.8f, 1e-3f);
}

// SetAnimation compares against the animation the Ragdoll remembers, not against the state the
// animator is in. CurrentAnimation is therefore "run" in both cases, even when the figure really
// shows "stay".
TEST_F(BodiesTest, AnimationTriggersAreNotRepeatedUnlessForced) {
    struct Case {
        const char* name;
        bool force;
        const char* stateAfter;
    } cases[] = {{"repeat ignored", false, "stay"}, {"forced repeat fires again", true, "run"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Player* p = Body(0);
        Ragdoll* r = p->GetRagdoll();
        Animator* a = r->GetAnimator();
        r->SetAnimation(RagdollAnimation::run);
        Run(30);
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("run"));
        // Moves the animator without telling the Ragdoll, so the two disagree and a repeat that
        // fires can be seen as a change of state.
        a->Play("stay");
        r->SetAnimation(RagdollAnimation::run, c.force);
        Run(30);
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName(c.stateAfter));
        EXPECT_EQ(r->CurrentAnimation(), Animator::StringToHash("run"));
        TearDown();
    }
}

TEST_F(BodiesTest, RemovePhysicsLeavesAnAnimatedBodyThatNoLongerCollides) {
    Player* p = Body(1);
    p->RemovePhysics();
    // A frame passes before the counts are read, so that removals put off to the end of a frame
    // are done.
    Run(1);
    EXPECT_TRUE(p->GetComponentsInChildren<Collider>(true).empty());
    EXPECT_TRUE(p->GetComponentsInChildren<Rigidbody>(true).empty());
    EXPECT_TRUE(p->GetComponentsInChildren<Joint>(true).empty());
    p->GetRagdoll()->SetAnimation(RagdollAnimation::win);
    Run(30);
    EXPECT_TRUE(p->GetRagdoll()->GetAnimator()->GetCurrentAnimatorStateInfo().IsName("win"));
}

// The factory is asked once, with the data of the seat being filled: index 3 is "player4". It must
// return the figure's root object, already placed under the player.
TEST_F(BodiesTest, TheSkinHookBuildsTheFigureAndTheMatchControllerReplacesItsOwn) {
    std::vector<std::string> asked;
    Player::SetSkinFactory([&](Player& player, const PlayerData& data) {
        asked.push_back(data.PlayerId);
        GameObject* skin = content::party::FigureTemplate().Instantiate(player.transform());
        skin->transform()->setLocalPosition({0, 5, 0});  // Init puts it back at the body's origin
        return skin;
    });
    // The test keeps its own reference to the controller, so the last check can compare pointers
    // and prove that this very object is in use, not a copy.
    auto ctrl = std::make_shared<AnimatorController>("match");
    ctrl->AddState("idle");
    Player* p = Body(3, {0, 0, 0}, ctrl);
    EXPECT_EQ(asked, std::vector<std::string>{"player4"});
    ASSERT_NE(p->GetRagdoll(), nullptr);
    EXPECT_EQ(p->GetRagdoll()->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(p->GetRagdoll()->GetAnimator()->runtimeAnimatorController(), ctrl);
}

}  // namespace
