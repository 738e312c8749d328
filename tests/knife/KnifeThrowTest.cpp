/*
 * Checks a knife throw from the hand to its outcome in a loaded match scene: the seat set-up, the
 * pause between throws, the flight, sticking in the target and bouncing off another knife. Open
 * comes first because it sets the game and target pointers that Start and FreezeTarget use. Taps
 * and frames then move the match on, and a knife's state is read from its place in the hierarchy:
 * under a player it is in the hand, under the target it is stuck, and otherwise it is flying or
 * falling.
 */
#include <cmath>

#include "KnifeTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "party/Ragdoll.h"

using namespace knife_test;

namespace {

// Distance from the vertical line through the world origin, which the target turns about; height
// is ignored.
float AxisDistance(Vector3 p) { return std::sqrt(p.x * p.x + p.z * p.z); }

TEST_F(KnifeMatch, PlayersStandScaledFacingTheTargetWithAColouredKnifeInHand) {
    Open(4);
    ASSERT_EQ(game->GetEndGameChecker()->LivedPlayers().size(), 4u);
    for (int seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE(seat);
        Player* p = PlayerOf(seat);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->transform()->localScale(), Vector3(2, 2, 2));
        // The seats stand around the origin, so the unit vector to it is the way a player should
        // face. A dot product of 1 with forward means an exact match.
        const Vector3 toCentre = (Vector3::zero() - p->transform()->position()).normalized();
        EXPECT_NEAR(Vector3::Dot(p->transform()->forward(), toCentre), 1.0f, 1e-4f);
        EXPECT_NE(p->GetComponent<KnifeUserControl>(), nullptr);
        EXPECT_TRUE(p->GetComponent<KnifeUserControl>()->IsAvailableThrow());

        auto knives = p->GetComponentsInChildren<Knife>();
        ASSERT_EQ(knives.size(), 1u);
        Knife* hand = knives[0];
        EXPECT_EQ(hand->transform()->parent(), p->GetRagdoll()->_handContainerTr);
        EXPECT_EQ(hand->transform()->localPosition(), Vector3::zero());
        EXPECT_EQ(hand->_mesh->sharedMaterials()[0]->color(), p->Data()->Color);
        // The layer follows the knife's state: OnlyGround in the hand, Default in flight, and
        // OnlyGround again once it has bounced off.
        EXPECT_EQ(hand->gameObject()->layer(), LayerMask::NameToLayer("OnlyGround"));
        // Only the knife keeps physics in the body.
        for (Collider* c : p->GetComponentsInChildren<Collider>(true)) EXPECT_NE(c->GetComponent<Knife>(), nullptr);
        for (Rigidbody* r : p->GetComponentsInChildren<Rigidbody>(true)) EXPECT_NE(r->GetComponent<Knife>(), nullptr);
    }
    // Seat colours stay apart: the template's material is never recoloured.
    EXPECT_NE(PlayerOf(0)->GetComponentInChildren<Knife>()->_mesh->sharedMaterials()[0],
              PlayerOf(1)->GetComponentInChildren<Knife>()->_mesh->sharedMaterials()[0]);
    // The macro evaluates the streamed message only on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(KnifeMatch, ATapThrowsOneKnifeAndTapsWithinHalfASecondAreIgnored) {
    struct Case {
        const char* name;
        float secondTapAfter;  // seconds after the first tap; < 0 for none
        int knives;
    } cases[] = {
        {"one tap", -1, 1},
        {"second tap 0.3 s later", 0.3f, 1},
        {"second tap 0.55 s later", 0.55f, 2},
        {"second tap 0.8 s later", 0.8f, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens its own match, so SetUp and TearDown run here in addition to the calls
        // the test framework makes around the whole test.
        SetUp();
        Open(2);
        FreezeTarget();
        Tap(0);
        EXPECT_TRUE(ThrownKnives().empty()) << "no throw before the start";
        Start();
        Tap(0);
        auto* control = PlayerOf(0)->GetComponent<KnifeUserControl>();
        EXPECT_FALSE(control->IsAvailableThrow());
        // The frame counts depend on kDt: three frames must end before the 0.07 s release and five
        // must reach it. Changing the step means changing both numbers.
        Run(3);
        EXPECT_TRUE(ThrownKnives().empty()) << "the knife leaves the hand 0.07 s into the throw";
        Run(2);
        EXPECT_EQ(ThrownKnives().size(), 1u);
        if (c.secondTapAfter > 0) {
            // Five frames have already passed since the first tap, so they are taken off to place
            // the second tap at secondTapAfter.
            RunSeconds(c.secondTapAfter - 5 * kDt);
            Tap(0);
        }
        RunSeconds(0.3f);
        // An ignored tap is not saved for later. With the second tap at 0.3 s this check comes at
        // about 0.6 s, when a throw held back to 0.5 s would have left the hand at 0.57 s.
        EXPECT_EQ(static_cast<int>(ThrownKnives().size()), c.knives);
        // Every knife stays in the hand too.
        EXPECT_EQ(PlayerOf(0)->GetComponentsInChildren<Knife>().size(), 1u);
        RunSeconds(0.6f);
        EXPECT_TRUE(control->IsAvailableThrow());
        TearDown();
    }
}

TEST_F(KnifeMatch, AThrowFiresTheThrowAnimationEvenTwiceInARow) {
    Open(2);
    Start();
    Ragdoll* r = PlayerOf(1)->GetRagdoll();
    const int hash = Animator::StringToHash("throw");
    // The second round asks for the state that was played last, so it fails if a repeated request
    // for the same animation is dropped.
    for (int i = 0; i < 2; ++i) {
        Tap(1);
        EXPECT_EQ(r->CurrentAnimation(), hash);
        Run(5);
        EXPECT_EQ(r->GetAnimator()->GetCurrentAnimatorStateInfo(0).shortNameHash, hash) << "throw " << i;
        // Together with the five frames above this outlasts the half-second pause, so the next tap
        // counts.
        RunSeconds(0.5f);
    }
}

TEST_F(KnifeMatch, AThrownKnifeFliesFlatAtKnifeHeightWithItsBladeAhead) {
    Open(4);
    FreezeTarget();
    Start();
    for (int seat = 0; seat < 4; ++seat) Tap(seat);
    // Long enough for the knives to leave the hands, short enough that none has reached the
    // target.
    Run(5);
    auto knives = ThrownKnives();
    ASSERT_EQ(knives.size(), 4u);
    for (Knife* k : knives) {
        SCOPED_TRACE(k->gameObject()->name());
        EXPECT_EQ(k->gameObject()->layer(), LayerMask::NameToLayer("Default"));
        EXPECT_TRUE(k->IsEnabled());
        EXPECT_FALSE(k->GetRigidbody()->isKinematic());
        EXPECT_FALSE(k->GetRigidbody()->useGravity());
        EXPECT_NEAR(k->transform()->position().y, Knife::WORLD_Y, 1e-3f);
        EXPECT_NEAR(k->GetRigidbody()->velocity().magnitude(), 20.0f, 1e-3f);
        EXPECT_NEAR(Vector3::Dot(k->transform()->forward(), k->Direction()), 1.0f, 1e-4f) << "blade along the flight";
        // The knife is no longer under the player, whose scale is 2, so it has to carry that size
        // itself.
        EXPECT_NEAR(k->transform()->lossyScale().x, 2.0f, 1e-4f) << "as big as in the hand";
        // Aimed at the target: moving toward the axis.
        const Vector3 p = k->transform()->position();
        // The second vector points from the axis out to the knife, so a value near -1 means flight
        // straight inward; -0.98 allows about 11 degrees off.
        EXPECT_LT(Vector3::Dot(k->Direction(), Vector3(p.x, 0, p.z).normalized()), -0.98f);
        // Coloured like its thrower's hand knife.
        const Color c = k->_mesh->material()->color();
        bool matches = false;
        for (int seat = 0; seat < 4; ++seat) matches |= c == PlayerOf(seat)->Data()->Color;
        EXPECT_TRUE(matches);
    }
    // At 20 units a second this covers 4 more units, enough to land. The chips are looked for now
    // because they are gone 0.4 s later.
    RunSeconds(0.2f);
    EXPECT_EQ(StuckKnives().size(), 4u) << "every knife reaches the target";
    EXPECT_NE(GameObject::Find("Chips"), nullptr);
    RunSeconds(0.4f);
    EXPECT_EQ(GameObject::Find("Chips"), nullptr);
    for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(PlayerOf(seat)->GameplayData()->Score, 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(KnifeMatch, StuckKnivesTurnWithTheTargetAtTheirRadiusAndHeight) {
    Open(4);
    target->_rotateSpeed = 150.0f;
    Start();
    for (int round = 0; round < 3; ++round) {
        for (int seat = 0; seat < 4; ++seat) Tap(seat);
        // Longer than the half-second pause, so the taps of the next round are accepted.
        RunSeconds(0.6f);
    }
    RunSeconds(0.5f);
    auto stuck = StuckKnives();
    // Twelve knives are thrown, but one that meets a stuck knife falls, so only a lower bound is
    // certain.
    ASSERT_GE(stuck.size(), 4u);
    std::vector<Vector3> before, localBefore;
    for (Knife* k : stuck) {
        before.push_back(k->transform()->position());
        // Both positions are kept because they must behave differently: the world position moves
        // with the target while the local one stays fixed.
        localBefore.push_back(k->transform()->localPosition());
    }
    // At 150 degrees a second this is a turn of about 105 degrees.
    RunSeconds(0.7f);
    for (std::size_t i = 0; i < stuck.size(); ++i) {
        SCOPED_TRACE(i);
        Knife* k = stuck[i];
        const Vector3 p = k->transform()->position();
        EXPECT_NEAR(AxisDistance(p), Knife::STUCK_RADIUS, 1e-3f);
        EXPECT_NEAR(p.y, Knife::WORLD_Y, 1e-3f);
        EXPECT_GT(Vector3::Distance(p, before[i]), 1.0f) << "carried round by the target";
        EXPECT_LT(Vector3::Distance(k->transform()->localPosition(), localBefore[i]), 1e-4f);
        // A stuck knife is moved by its parent alone: physics no longer drives it and its own
        // component is off.
        EXPECT_TRUE(k->GetRigidbody()->isKinematic());
        EXPECT_FALSE(k->IsEnabled());
        // Blade flat and pointing at the axis.
        const Vector3 f = k->transform()->forward();
        EXPECT_NEAR(f.y, 0.0f, 1e-3f);
        EXPECT_LT(Vector3::Dot(f, Vector3(p.x, 0, p.z).normalized()), -0.999f);
    }
}

TEST_F(KnifeMatch, AKnifeThatStrikesAStuckKnifeCostsItsThrowerALife) {
    struct Case {
        const char* name;
        int secondThrower;  // seat whose knife meets the first knife
    } cases[] = {{"own knife", 0}, {"another seat's knife", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Open(3);
        FreezeTarget();
        Start();
        Tap(0);
        RunSeconds(0.6f);
        auto stuck = StuckKnives();
        ASSERT_EQ(stuck.size(), 1u);
        EXPECT_EQ(PlayerOf(0)->GameplayData()->Score, 1);
        // For seat 0 the turn is zero, since its first knife already sits where its next one will
        // arrive. For seat 1 the target turns by the angle between the two spawn points.
        TurnTargetFromSeatToSeat(0, c.secondThrower);
        Run(1);

        Player* thrower = PlayerOf(c.secondThrower);
        // Read before the second throw, because the starting score differs: 1 when seat 0 throws
        // again, 0 for seat 1.
        const int lives = thrower->GameplayData()->Lives;
        const int score = thrower->GameplayData()->Score;
        Tap(c.secondThrower);
        RunSeconds(0.25f);
        EXPECT_NE(GameObject::Find("Spark"), nullptr) << "a spark where the knives met";
        RunSeconds(0.4f);
        EXPECT_EQ(GameObject::Find("Spark"), nullptr) << "and gone soon after";
        EXPECT_EQ(thrower->GameplayData()->Lives, lives - 1);
        EXPECT_EQ(thrower->GameplayData()->Score, score);
        ASSERT_EQ(StuckKnives().size(), 1u) << "the second knife bounced off";
        auto thrown = ThrownKnives();
        ASSERT_EQ(thrown.size(), 2u);
        // Picks the bounced knife by comparing pointers with the stuck one, so the order of the
        // list does not matter.
        Knife* dropped = thrown[0] == stuck[0] ? thrown[1] : thrown[0];
        EXPECT_EQ(dropped->gameObject()->layer(), LayerMask::NameToLayer("OnlyGround"));
        EXPECT_TRUE(dropped->GetRigidbody()->useGravity());
        EXPECT_FALSE(dropped->IsEnabled());
        RunSeconds(3.0f);
        const Vector3 rest = dropped->transform()->position();
        EXPECT_GT(rest.y, -0.5f) << "lands on the ground";
        EXPECT_LT(rest.y, 1.5f);
        EXPECT_LT(AxisDistance(rest), 15.8f) << "stays in the arena";
        EXPECT_LT(dropped->GetRigidbody()->velocity().magnitude(), 0.5f) << "comes to rest";
        // Brings the time since the second tap to 5.85 s, past the 5 s a bounced knife remains.
        // The dropped pointer must not be used after this.
        RunSeconds(2.2f);
        EXPECT_EQ(ThrownKnives().size(), 1u) << "gone 5 s after the bounce";
        EXPECT_EQ(StuckKnives().size(), 1u);
        EXPECT_TRUE(errors.empty()) << errors.front();
        TearDown();
    }
}

}  // namespace
