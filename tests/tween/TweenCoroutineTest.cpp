/*
 * Drives TweenCoroutine's blends through the real engine, one hand-stepped frame of 1/60 s at a
 * time, and checks what they write, when they end and how they treat delays and the time scale. A
 * test gives Run a lambda that makes the routine, and the Runner component created there starts it
 * on its first frame. The test then steps the engine with Frame, RunFrames or RunUntilDone and
 * reads captured values, transforms or colours. The lambdas capture test locals by reference, so
 * those locals must outlive the last frame that runs the routine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/tween/TweenCoroutine.h"

using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::Time;
using engine::Vector2;
using engine::Vector3;
using org::quorvel::framework::utils::TweenCoroutine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Starts its routine on its first frame, like a game component would.
struct Runner : engine::Component {
    // Called in Start, not on assignment, so Run can still fill it in after AddComponent has
    // returned.
    std::function<engine::Routine()> make;
    // Empty until the first frame has run, which is why the wait loops test it before asking
    // done().
    engine::Coroutine running;
    void Start() override { running = StartCoroutine(make()); }
};

class TweenRoutines : public ::testing::Test {
protected:
    void SetUp() override { Engine::Get().Reset(); }
    void TearDown() override { Engine::Get().Reset(); }

    Runner* Run(std::function<engine::Routine()> make) {
        auto* go = GameObject::Create("Runner");
        auto* r = go->AddComponent<Runner>();
        r->make = std::move(make);
        return r;
    }
    // Frames until the routine ends (at most limit), the elapsed real time when it did.
    static float RunUntilDone(Runner* r, int limit = 1000) {
        float t = 0.0f;
        // Gives up after limit frames (1000 are about 16.7 s) without reporting it, so callers
        // that care check done() themselves. The sum uses kDt, not the engine's clock, and so
        // ignores the time scale.
        for (int i = 0; i < limit && (!r->running || !r->running.done()); ++i) {
            Engine::Get().Frame(kDt);
            t += kDt;
        }
        return t;
    }
    engine::MeshRenderer* Renderer(Color c, int materials = 1) {
        auto* go = GameObject::Create("Mesh");
        auto* mr = go->AddComponent<engine::MeshRenderer>();
        std::vector<std::shared_ptr<engine::Material>> mats;
        // Each further material is a quarter darker (factors 1, 0.75, 0.5), so mixing up two
        // materials' colours shows.
        for (int i = 0; i < materials; ++i) mats.push_back(engine::Material::Create(c * (1.0f - 0.25f * i)));
        mr->setSharedMaterials(mats);
        return mr;
    }
};

}  // namespace

TEST_F(TweenRoutines, ToValueStartsOnTheFromValueAndEndsOnTheTargetAFrameLater) {
    struct Sample {
        int frame;
        float value;
    };
    std::vector<Sample> values;
    int endFrame = -1;
    auto* r = Run([&] {
        return TweenCoroutine::ToValue([&](float v) { values.push_back({Time::frameCount(), v}); }, 5.0f, 10.0f,
                                       1.0f, 0.0f, 0.0f, [&] { endFrame = Time::frameCount(); });
    });
    RunUntilDone(r);
    // Stops here when samples are missing, since front() and back() need a filled list and the
    // loop below needs a middle sample.
    ASSERT_GE(values.size(), 3u);
    EXPECT_FLOAT_EQ(values.front().value, 5.0f);
    EXPECT_EQ(values.front().frame, 0);  // in the frame it started
    // Leaves out the first and last samples, which are checked for their exact values. The ones
    // between must rise strictly, with one sample per frame and no gaps.
    for (std::size_t i = 1; i + 1 < values.size(); ++i) {
        EXPECT_GT(values[i].value, values[i - 1].value);
        EXPECT_LT(values[i].value, 10.0f + 1e-4f);
        EXPECT_EQ(values[i].frame, values[i - 1].frame + 1);
    }
    EXPECT_FLOAT_EQ(values.back().value, 10.0f);
    // The exact target comes once more than a second has been counted: 61 steps of 1/60 s.
    EXPECT_GT(values.back().frame * kDt, 1.0f - 1e-4f);
    // With the lower bound this accepts frames 60 to 62: frame 59 would be only 0.983 s, frame 60
    // is 1.0 s.
    EXPECT_LE(values.back().frame, 62);
    EXPECT_EQ(endFrame, values.back().frame);
}

TEST_F(TweenRoutines, DelaysWaitGameTimeAndTheBlendMayRunInRealTime) {
    struct Case {
        bool unscaled;
        bool endsWhilePaused;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unscaled);
        // The previous case leaves a changed time scale and a runner whose callback refers to that
        // case's own counter, now out of scope.
        Engine::Get().Reset();
        int ends = 0;
        // The pause tween of a match: it drives the time scale itself down to 0.
        auto* r = Run([&] {
            return TweenCoroutine::ToValue([](float v) { Time::setTimeScale(v); }, 1.0f, 0.0f, 0.15f, 0.0f, 0.0f,
                                           [&] { ++ends; }, c.unscaled);
        });
        // 30 frames are 0.5 s of real time, over three times the blend's 0.15 s. In the scaled
        // case each value written shrinks the next frame's step, so the blend creeps towards its
        // end without arriving.
        Engine::Get().RunFrames(30, kDt);
        if (c.endsWhilePaused) {
            EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
            EXPECT_EQ(ends, 1);
            EXPECT_TRUE(r->running.done());
        } else {
            // Scaled, it slows itself down and never gets there.
            EXPECT_GT(Time::timeScale(), 0.0f);
            EXPECT_EQ(ends, 0);
        }
    }
    // A delay after the blend waits game time even for an unscaled blend.
    Engine::Get().Reset();
    int ends = 0;
    Run([&] {
        return TweenCoroutine::ToValue([](float) {}, 0.0f, 1.0f, 0.1f, 0.0f, 0.5f, [&] { ++ends; }, true);
    });
    Engine::Get().RunFrames(2, kDt);
    Time::setTimeScale(0.0f);
    // Two seconds of real time: enough for the unscaled 0.1 s blend to finish, while the 0.5 s
    // wait after it gets no game time and holds back the callback.
    Engine::Get().RunFrames(120, kDt);
    EXPECT_EQ(ends, 0);
    Time::setTimeScale(1.0f);
    // 40 frames are 0.67 s of game time, more than the 0.5 s wait needs.
    Engine::Get().RunFrames(40, kDt);
    EXPECT_EQ(ends, 1);
}

TEST_F(TweenRoutines, MoveWaitsItsDelayThenEndsExactlyAndStopsWithItsTarget) {
    auto* target = GameObject::Create("Target");
    target->transform()->setPosition({1, 0, 0});
    int ends = 0;
    auto* r = Run([&] { return TweenCoroutine::MoveTo(target->transform(), {3, 0, 0}, 0.5f, [&] { ++ends; }, 0.5f); });
    // 29 frames are 0.483 s, just short of the 0.5 s delay, so the target must not have moved yet.
    Engine::Get().RunFrames(29, kDt);
    EXPECT_FLOAT_EQ(target->transform()->position().x, 1.0f);
    RunUntilDone(r);
    EXPECT_EQ(target->transform()->position(), Vector3(3, 0, 0));
    EXPECT_EQ(ends, 1);

    // Destroying what it moves ends it quietly.
    ends = 0;
    auto* r2 = Run([&] { return TweenCoroutine::LocalScaleTo(target->transform(), {2, 2, 2}, 1.0f); });
    Engine::Get().RunFrames(10, kDt);
    engine::Object::Destroy(target);
    // At most 20 frames (0.33 s) have run by the end of this wait, far from the blend's 1 s, so
    // only the loss of the target can have ended it.
    RunUntilDone(r2, 10);
    EXPECT_TRUE(r2->running.done());
}

TEST_F(TweenRoutines, JumpPeaksNear58PercentAndLandsOnTheStart) {
    auto* go = GameObject::Create<engine::ui::RectTransform>("Label");
    auto* rt = static_cast<engine::ui::RectTransform*>(go->transform());
    rt->setAnchoredPosition({10, 20});
    float peak = 0.0f;
    float peakAt = 0.0f;
    auto* r = Run([&] { return TweenCoroutine::JumpTo(rt, 100.0f, 1.0f); });
    // 70 frames are 1.17 s, so the loop covers the whole 1 s jump and its landing.
    for (int i = 0; i < 70; ++i) {
        Engine::Get().Frame(kDt);
        const float lift = rt->anchoredPosition().y - 20.0f;
        if (lift > peak) {
            peak = lift;
            // Frame has already run i + 1 times at this point.
            peakAt = (i + 1) * kDt;
        }
        EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 10.0f);
    }
    // The 100 passed in is not the height reached: the highest lift over the start is about 57.9,
    // at 0.646 s give or take two frames.
    EXPECT_NEAR(peak, 57.9f, 0.2f);
    EXPECT_NEAR(peakAt, 0.646f, 0.03f);
    EXPECT_TRUE(r->running.done());
    EXPECT_EQ(rt->anchoredPosition(), Vector2(10, 20));
}

TEST_F(TweenRoutines, ShakeBlinksThreeTimesAndEndsOnItsOwnColour) {
    const Color blue{0.2f, 0.3f, 1.0f, 1.0f};
    auto* mr = Renderer(blue);
    // The last argument is a blink count here; the test below passes bools in that place, for the
    // way back and for looping.
    auto* r = Run([&] { return TweenCoroutine::ToColor(mr, Color::red(), 2.0f, 3); });
    int blinks = 0;
    bool up = false;
    float firstPeakAt = -1.0f;
    float t = 0.0f;
    while (!r->running || !r->running.done()) {
        Engine::Get().Frame(kDt);
        t += kDt;
        const float red = mr->material()->color().r;
        // Two thresholds keep one blink from counting twice: red starts at 0.2, counts above 0.97
        // and must fall below 0.3 before the next blink can count.
        if (!up && red > 0.97f) {
            up = true;
            ++blinks;
            if (firstPeakAt < 0.0f) firstPeakAt = t;
        } else if (up && red < 0.3f) {
            up = false;
        }
        // Also ends the loop, which has no frame limit of its own, if the routine never finishes.
        ASSERT_LT(t, 3.0f);
    }
    EXPECT_EQ(blinks, 3);
    // Three blinks in 2 s take 0.667 s each, and the first is at its brightest halfway through, at
    // 0.333 s.
    EXPECT_NEAR(firstPeakAt, 1.0f / 3.0f, 0.05f);
    EXPECT_NEAR(t, 2.0f, 0.1f);
    EXPECT_EQ(mr->material()->color(), blue);
}

TEST_F(TweenRoutines, ReversePassTakesHalfTheDurationEachWay) {
    const Color start{0.0f, 0.5f, 0.0f, 1.0f};
    auto* mr = Renderer(start, 2);
    const Color secondStart = mr->materials()[1]->color();
    auto* r = Run([&] { return TweenCoroutine::ToColor(mr, Color::white(), 1.0f, true); });
    float reachedAt = -1.0f, backAt = -1.0f, t = 0.0f;
    while (!r->running || !r->running.done()) {
        Engine::Get().Frame(kDt);
        t += kDt;
        const Color c = mr->materials()[0]->color();
        if (reachedAt < 0.0f && c == Color::white()) reachedAt = t;
        // The colour equals start before the blend begins too, so the return only counts once
        // white has been seen.
        if (reachedAt > 0.0f && backAt < 0.0f && c == start) backAt = t;
        ASSERT_LT(t, 2.0f);
    }
    EXPECT_NEAR(reachedAt, 0.5f, 0.05f);
    EXPECT_NEAR(backAt, 1.0f, 0.05f);
    EXPECT_EQ(mr->materials()[1]->color(), secondStart);  // each material back to its own start

    // Looping without reverse restarts from the start colour and runs until stopped.
    auto* r2 = Run([&] { return TweenCoroutine::ToColor(mr, Color::red(), 0.2f, false, true); });
    // Two seconds are ten passes of 0.2 s, so a routine that stopped after one pass would be done
    // by now.
    Engine::Get().RunFrames(120, kDt);
    EXPECT_FALSE(r2->running.done());
    r2->StopAllCoroutines();
}

TEST_F(TweenRoutines, UiBlendsEndOnTheirTargets) {
    auto* go = GameObject::Create<engine::ui::RectTransform>("Bar");
    auto* rt = static_cast<engine::ui::RectTransform*>(go->transform());
    auto* image = go->AddComponent<engine::ui::Image>();
    image->setFillAmount(0.0f);
    int fills = 0, sizes = 0;
    auto* a = Run([&] { return TweenCoroutine::FillAmount(image, 0.75f, 0.3f, 0.1f, [&] { ++fills; }); });
    auto* b = Run([&] { return TweenCoroutine::SizeTo(rt, {300, 40}, 0.2f, [&] { ++sizes; }); });
    auto* raw = GameObject::Create<engine::ui::RectTransform>("Raw")->AddComponent<engine::ui::RawImage>();
    raw->setColor(Color::black());
    auto* c = Run([&] { return TweenCoroutine::ToColor(raw, Color::white(), 0.25f); });
    // After 0.05 s the fill is still inside its 0.1 s delay, while the raw image is a fifth of the
    // way through its 0.25 s.
    Engine::Get().RunFrames(3, kDt);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);  // still in its delay
    EXPECT_GT(raw->color().r, 0.0f);
    EXPECT_LT(raw->color().r, 1.0f);
    // Each wait steps the whole engine, so all three blends advance together. This one is the
    // longest (0.1 s delay plus 0.3 s), and the later waits may find their routines already done.
    RunUntilDone(a);
    RunUntilDone(b);
    RunUntilDone(c);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.75f);
    EXPECT_EQ(rt->sizeDelta(), Vector2(300, 40));
    EXPECT_EQ(raw->color(), Color::white());
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(sizes, 1);
}
