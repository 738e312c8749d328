/*
 * Checks the tween layer from its ease curves up to sequences, punches, loops, delays and kills.
 * The TweenEase tests call the curve functions directly; the TweenLayer fixture resets the engine,
 * installs the tween server and creates a target object, after which a test starts tweens, steps
 * whole frames with Run and looks at the transform or at captured variables. Running tweens are
 * shared state outside the fixture, so it kills them all before and after each test. Setters and
 * callbacks hold references to test locals, so a tween must have ended or been killed before its
 * locals go and another frame runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenServer.h"

namespace tw = engine::tween;
using engine::Engine;
using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class TweenLayer : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        tw::KillAll();
        tw::TweenServer::Install();
        go = GameObject::Create("Target");
    }
    void TearDown() override {
        // The test body's locals are already gone here, so a leftover tween must not get another
        // frame.
        tw::KillAll();
        Engine::Get().Reset();
    }
    // Runs whole frames until t seconds of real time have passed.
    static void Run(float seconds) { Engine::Get().RunFrames(static_cast<int>(std::lround(seconds / kDt)), kDt); }
    GameObject* go = nullptr;
};

}  // namespace

TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it relies on InOutBounce being the last curve and on the values
    // having no gaps; a curve added after it would go untested.
    for (int i = 0; i <= static_cast<int>(tw::Ease::InOutBounce); ++i) {
        auto e = static_cast<tw::Ease>(i);
        SCOPED_TRACE(tw::EaseName(e));
        EXPECT_FLOAT_EQ(tw::Evaluate(e, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(tw::Evaluate(e, 1.0f), 1.0f);
        // Times outside 0 to 1 are clamped, even for curves that overshoot on the way.
        EXPECT_FLOAT_EQ(tw::Evaluate(e, -0.5f), 0.0f);
        EXPECT_FLOAT_EQ(tw::Evaluate(e, 1.5f), 1.0f);
    }
}

TEST(TweenEase, NamedCurvesHaveTheirShape) {
    // The expected values come from the formulas at half time: out-quad 1 - 0.5 * 0.5 = 0.75,
    // out-cubic 1 - 0.125 = 0.875, and the sine curves stand at a quarter of pi.
    struct Case {
        tw::Ease ease;
        float t, expected;
    } cases[] = {
        {tw::Ease::Linear, 0.25f, 0.25f},
        {tw::Ease::OutQuad, 0.5f, 0.75f},
        {tw::Ease::InQuad, 0.5f, 0.25f},
        {tw::Ease::OutCubic, 0.5f, 0.875f},
        {tw::Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
        {tw::Ease::OutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(tw::EaseName(c.ease));
        EXPECT_NEAR(tw::Evaluate(c.ease, c.t), c.expected, 1e-4f);
    }
    // The move test below sets no ease and counts on this default for its halfway position.
    EXPECT_EQ(tw::DEFAULT_EASE, tw::Ease::OutQuad);
    float peak = 0.0f;
    for (float t = 0.0f; t <= 1.0f; t += 0.01f) peak = std::max(peak, tw::Evaluate(tw::Ease::OutBack, t));
    EXPECT_GT(peak, 1.05f);  // overshoots before settling
}

TEST_F(TweenLayer, MoveEndsExactlyOnTargetAndCompletesOnce) {
    int completes = 0, updates = 0;
    tw::Move(go->transform(), {10, 0, 0}, 0.5f).OnComplete([&] { ++completes; }).OnUpdate([&] { ++updates; });
    // Creating a tween moves nothing; the first change comes with a frame.
    EXPECT_FLOAT_EQ(go->transform()->position().x, 0.0f);
    Run(0.25f);
    // Default ease out-quad: half the time is three quarters of the way.
    EXPECT_NEAR(go->transform()->position().x, 7.5f, 0.05f);
    // Runs to 0.75 s, past the 0.5 s end, so a second completion would show up.
    Run(0.5f);
    EXPECT_EQ(go->transform()->position(), Vector3(10, 0, 0));
    EXPECT_EQ(completes, 1);
    // 0.5 s are 30 frames, with an update in each.
    EXPECT_GE(updates, 30);
    EXPECT_EQ(tw::ActiveCount(), 0);
}

TEST_F(TweenLayer, KillWithAndWithoutCompleting) {
    struct Case {
        bool complete;
        // A negative value stands for "wherever it was when killed", since that position is only
        // known at run time.
        float expectedX;
        int completes;
    } cases[] = {{false, -1.0f, 0}, {true, 4.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.complete);
        go->transform()->setPosition({0, 0, 0});
        int completes = 0, kills = 0;
        auto t = tw::LocalMove(go->transform(), {4, 0, 0}, 1.0f)
                     .SetEase(tw::Ease::Linear)
                     .OnComplete([&] { ++completes; })
                     .OnKill([&] { ++kills; });
        Engine::Get().RunFrames(30, kDt);
        // Read before the kill, because killing with completion jumps to the target.
        const float midX = go->transform()->localPosition().x;
        EXPECT_NEAR(midX, 2.0f, 0.05f);
        t.Kill(c.complete);
        EXPECT_FALSE(t.IsActive());
        Run(1.0f);
        EXPECT_FLOAT_EQ(go->transform()->localPosition().x, c.expectedX < 0 ? midX : c.expectedX);
        EXPECT_EQ(completes, c.completes);
        // The kill callback comes once either way, whether or not the tween completes first.
        EXPECT_EQ(kills, 1);
        t.Kill(true);  // a dead handle ignores it
        EXPECT_EQ(completes, c.completes);
    }
}

TEST_F(TweenLayer, TweenDiesSilentlyWithItsTarget) {
    int callbacks = 0;
    auto t = tw::Scale(go->transform(), 3.0f, 1.0f).OnComplete([&] { ++callbacks; }).OnUpdate([&] { ++callbacks; });
    Run(0.2f);
    const int before = callbacks;
    engine::Object::Destroy(go);
    // The tween must be gone from the lookup at once, before another frame runs.
    EXPECT_FALSE(tw::IsTweening(go));
    Run(1.5f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(callbacks, before);
    EXPECT_EQ(tw::ActiveCount(), 0);
    t.Complete();  // must not touch the destroyed transform
    EXPECT_EQ(callbacks, before);
}

TEST_F(TweenLayer, UnscaledRunsWhileTimeStandsStill) {
    float scaled = 0.0f, unscaled = 0.0f;
    tw::ToFloat([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f);
    tw::ToFloat([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 0.5f).SetUpdate(true);
    engine::Time::setTimeScale(0.0f);
    // One real second is twice the duration, yet the scaled tween gets no game time and stays at
    // its start.
    Run(1.0f);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 1.0f);
    engine::Time::setTimeScale(1.0f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(scaled, 1.0f);
}

TEST_F(TweenLayer, DelayHoldsTheStartAndTheStartValueIsReadLate) {
    float v = 0.0f;
    tw::ToFloat([&] { return v; }, [&](float x) { v = x; }, 10.0f, 0.5f).SetDelay(0.5f).SetEase(tw::Ease::Linear);
    Run(0.3f);
    v = 4.0f;  // changed during the delay: the tween starts from here
    Run(0.3f);
    // At 0.6 s the blend is 0.1 s into its 0.5 s: from 4 that gives 4 + 6 * 0.2 = 5.2. Had the
    // start been read at creation, it would be 10 * 0.2 = 2.
    EXPECT_GE(v, 4.0f);
    EXPECT_LT(v, 6.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(v, 10.0f);
}

TEST_F(TweenLayer, LoopsRestartAndYoyo) {
    // A yoyo with an even number of passes finishes back at its start value, with an odd number at
    // its end value; a restart always finishes at the end value.
    struct Case {
        tw::LoopType type;
        int loops;
        float end;
    } cases[] = {{tw::LoopType::Restart, 3, 1.0f}, {tw::LoopType::Yoyo, 2, 0.0f}, {tw::LoopType::Yoyo, 3, 1.0f}};
    for (const auto& c : cases) {
        float v = 0.0f;
        int steps = 0, completes = 0;
        tw::FromTo<float>([&](float x) { v = x; }, 0.0f, 1.0f, 0.25f)
            .SetEase(tw::Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        Run(0.25f * c.loops + 0.1f);
        EXPECT_FLOAT_EQ(v, c.end);
        // The last pass counts as a step too, besides completing the tween.
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completes, 1);
    }
    float v = 0.0f;
    auto forever = tw::FromTo<float>([&](float x) { v = x; }, 0.0f, 1.0f, 0.2f).SetLoops(-1, tw::LoopType::Yoyo);
    Run(5.0f);
    EXPECT_TRUE(forever.IsActive());
    // An endless tween has to be killed before v goes out of scope, or its setter would write to a
    // dead local.
    forever.Kill();
}

TEST_F(TweenLayer, SequenceRunsItemsInOrder) {
    std::vector<std::string> log;
    auto* tr = go->transform();
    auto seq = tw::NewSequence();
    // The timeline: first move 0 to 0.2 s, callback at 0.2 s, pause until 0.5 s, then the second
    // move and the joined scale together until 0.7 s. The callback inserted at 0 is added last but
    // runs first.
    seq.Append(tw::LocalMove(tr, {1, 0, 0}, 0.2f))
        .AppendCallback([&] { log.push_back("moved x=" + std::to_string(std::lround(tr->localPosition().x))); })
        .AppendInterval(0.3f)
        .Append(tw::LocalMove(tr, {1, 2, 0}, 0.2f))  // starts from where the first move ended
        .Join(tw::Scale(tr, 2.0f, 0.2f))
        .InsertCallback(0.0f, [&] { log.push_back("begin"); });
    seq.OnComplete([&] { log.push_back("done"); });
    Run(0.4f);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "begin");
    EXPECT_EQ(log[1], "moved x=1");
    EXPECT_FLOAT_EQ(tr->localPosition().y, 0.0f);  // still in the interval
    Run(0.5f);
    EXPECT_EQ(tr->localPosition(), Vector3(1, 2, 0));
    EXPECT_EQ(tr->localScale(), Vector3(2, 2, 2));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2], "done");
    // 0.2 + 0.3 + 0.2: the joined scale shares the second move's time, and callbacks take none.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.7f);
}

TEST_F(TweenLayer, PunchSwingsOutAndReturnsToStart) {
    // The rows fit vibrato times duration less two, but not below zero: 10 * 0.3 gives 1 sign
    // change, 10 * 1.0 gives 8 and 1 * 0.2 gives none.
    struct Case {
        int vibrato;
        float duration, elasticity;
        int expectedSwings;  // sign changes of the offset
    } cases[] = {{1, 0.2f, 1.0f, 0}, {0, 0.7f, 1.0f, 0}, {10, 0.3f, 1.0f, 1}, {10, 1.0f, 0.5f, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vibrato);
        const Vector3 punch{0.7f, 0.7f, 0.7f};
        float peak = 0.0f;
        int signChanges = 0;
        float last = 0.0f;
        for (int i = 1; i < 1000; ++i) {
            float x = tw::PunchOffset(punch, i / 1000.0f, c.duration, c.vibrato, c.elasticity).x;
            peak = std::max(peak, x);
            if (last != 0.0f && x != 0.0f && (x > 0) != (last > 0)) ++signChanges;
            // Keeps the last non-zero offset, so a sample that lands on zero does not hide a
            // change of sign.
            if (x != 0.0f) last = x;
        }
        EXPECT_NEAR(peak, 0.7f, 1e-3f);
        EXPECT_EQ(signChanges, c.expectedSwings);
        EXPECT_EQ(tw::PunchOffset(punch, 1.0f, c.duration, c.vibrato, c.elasticity), Vector3::zero());
    }
    go->transform()->setLocalScale({1, 1, 1});
    int completes = 0;
    tw::PunchScale(go->transform(), {0.7f, 0.7f, 0.7f}, 0.3f, 10, 1.0f).OnComplete([&] { ++completes; });
    Run(0.15f);
    EXPECT_NE(go->transform()->localScale(), Vector3::one());
    Run(0.3f);
    EXPECT_EQ(go->transform()->localScale(), Vector3::one());
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenLayer, PunchRotationKilledWithCompleteRestoresTheRotation) {
    auto* tr = go->transform();
    // A start other than the identity tells restoring the rotation apart from merely clearing it.
    tr->setLocalEulerAngles({0, 0, 30});
    const auto start = tr->localRotation();
    auto t = tw::PunchRotation(tr, {0, 0, -40}, 0.7f, 0, 1.0f);
    Run(0.2f);
    EXPECT_NE(tr->localRotation(), start);
    // Completing jumps to the end of the punch, which is the rotation it began with.
    t.Kill(true);
    EXPECT_EQ(tr->localRotation(), start);
}

TEST_F(TweenLayer, RelativeRotationMakesAFullTurn) {
    auto* tr = go->transform();
    float maxAngle = 0.0f;
    // 360 degrees is the same rotation as none, so a blend between the two end rotations would
    // stand still. Linear steps of 6 degrees bring some frame close to the largest possible angle,
    // 180.
    tw::LocalRotateBy(tr, {0, 0, 360}, 1.0f).SetEase(tw::Ease::Linear).OnUpdate([&] {
        maxAngle = std::max(maxAngle, engine::Quaternion::Angle(engine::Quaternion::identity(), tr->localRotation()));
    });
    Run(1.1f);
    EXPECT_GT(maxAngle, 170.0f);  // went all the way round, not nowhere
    EXPECT_EQ(tr->localRotation(), engine::Quaternion::identity());
}

TEST_F(TweenLayer, KillByTargetLeavesOthersRunning) {
    GameObject* other = GameObject::Create("Other");
    tw::Move(go->transform(), {5, 0, 0}, 1.0f);
    tw::Scale(go->transform(), 0.0f, 1.0f);
    tw::Move(other->transform(), {5, 0, 0}, 1.0f);
    // Returns how many tweens it killed. No frame has run yet, so the object must stay at 0.
    EXPECT_EQ(tw::Kill(go), 2);  // the scene object finds its transform's tweens
    EXPECT_FALSE(tw::IsTweening(go->transform()));
    EXPECT_TRUE(tw::IsTweening(other->transform()));
    Run(1.1f);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 0.0f);
    EXPECT_FLOAT_EQ(other->transform()->position().x, 5.0f);
}

TEST_F(TweenLayer, DelayedCallFiresOnceAfterItsTime) {
    int calls = 0;
    tw::DelayedCall(0.5f, [&] { ++calls; });
    // 27 frames are 0.45 s; the next 6 reach 0.55 s and cross the 0.5 s mark.
    Run(0.45f);
    EXPECT_EQ(calls, 0);
    Run(0.1f);
    EXPECT_EQ(calls, 1);
    Run(1.0f);
    EXPECT_EQ(calls, 1);
}

TEST(TweenReset, TweensFromBeforeAnEngineResetAreDropped) {
    Engine::Get().Reset();
    tw::TweenServer::Install();
    int calls = 0;
    {
        float v = 0.0f;
        tw::FromTo<float>([&](float x) { v = x; ++calls; }, 0.0f, 1.0f, 5.0f);
        // Three frames of a 5 s tween leave it running when v goes out of scope, so no frame may
        // run between the end of this block and the reset.
        Engine::Get().RunFrames(3, kDt);
    }
    const int before = calls;
    EXPECT_GT(before, 0);
    Engine::Get().Reset();  // v is gone; the tween must not write to it any more
    float w = 0.0f;
    // Tweens work again after the reset without a second Install.
    tw::FromTo<float>([&](float x) { w = x; }, 0.0f, 1.0f, 0.1f);
    Engine::Get().RunFrames(10, kDt);
    EXPECT_EQ(calls, before);
    EXPECT_FLOAT_EQ(w, 1.0f);
    EXPECT_EQ(tw::ActiveCount(), 0);
}
