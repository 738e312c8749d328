/*
 * Drives an Animator through the engine's frame loop at a fixed step and checks its states, times,
 * events and the transforms its clips write. For the fixture's tests, SetUp builds a small scene
 * with an animator that has no controller yet; the test attaches one, sets parameters or calls
 * Play, runs frames and reads back the state on layer 0. Parameters get a frame to take effect,
 * while Play and a newly attached controller are checked at once. The last two tests work on
 * curves and clips directly, without an animator. Engine, time scale and float property handlers
 * are shared by the whole process, so a test that changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"

using namespace engine;

namespace {

// Frame counts below convert through this step: 30 frames are 0.5 s, one pass of the "show" clip.
// Sums of this float can land just beside such a boundary, so checks there need a tolerance or a
// spare frame.
constexpr float kDt = 1.0f / 60.0f;

// Counts the clip events the animator sends to its object.
struct EventCounter : Component {
    // Reading with operator[] gives 0 for an event that never arrived, so tests can compare with 0
    // directly.
    std::map<std::string, int> calls;
    void Listen(const std::string& op) {
        // The name is captured by copy because the parameter may refer to a temporary string that
        // is gone before the event fires.
        BindOperation(op, [this, op] { ++calls[op]; });
    }
};

// A menu-like object: "Panel" child scaled by a 0.5 s "show" clip that ends with an event.
struct AnimatorTest : ::testing::Test {
    GameObject* root = nullptr;
    Transform* panel = nullptr;
    Animator* animator = nullptr;
    EventCounter* events = nullptr;

    void SetUp() override {
        // The reset has to come before the objects are made, since the pointers stored below must
        // belong to the fresh scene.
        Engine::Get().Reset();
        Time::setTimeScale(1.0f);
        root = GameObject::Create("Menu");
        panel = GameObject::Create("Panel", root->transform())->transform();
        events = root->AddComponent<EventCounter>();
        events->Listen("OnShown");
        events->Listen("OnTick");
        animator = root->AddComponent<Animator>();
    }
    void TearDown() override {
        // The time scale outlives the fixture. The paused test leaves it at 0, and without this
        // line animators running on scaled time in a later test would stand still.
        Time::setTimeScale(1.0f);
        Engine::Get().Reset();
    }

    // Each call builds a new controller with its own clips, so two results never count as the same
    // controller. "idle" is added first and is therefore the state the animator starts in; it has
    // no clip. The "show" and "hide" transitions start from any state, including their own target.
    static std::shared_ptr<AnimatorController> MenuController() {
        auto show = AnimationClip::Create("show");
        show->SetScaleKeys("Panel", {{0.0f, Vector3::zero()}, {0.5f, Vector3::one()}});
        show->AddEvent(0.5f, "OnShown");
        auto hide = AnimationClip::Create("hide");
        hide->SetScaleKeys("Panel", {{0.0f, Vector3::one()}, {0.25f, Vector3::zero()}});
        auto ctrl = std::make_shared<AnimatorController>("menu");
        ctrl->AddState("idle");
        ctrl->AddState("show", show);
        ctrl->AddState("hide", hide);
        ctrl->AddTrigger("show").AddTrigger("hide");
        ctrl->AddAnyStateTransition("show").If("show");
        ctrl->AddAnyStateTransition("hide").If("hide");
        return ctrl;
    }
    // Takes a new reading on every call, so a result kept from before a frame would be out of
    // date. During a crossfade it still describes the source state.
    AnimatorStateInfo Info() const { return animator->GetCurrentAnimatorStateInfo(0); }
};

TEST_F(AnimatorTest, TriggerEntersStateOnceAndTimeRunsPastOne) {
    animator->setRuntimeAnimatorController(MenuController());
    EXPECT_TRUE(Info().IsName("idle"));
    animator->SetTrigger("show");
    // The frame that takes the transition does not also advance the new state, hence the exact 0
    // for its time below.
    Engine::Get().Frame(kDt);
    EXPECT_TRUE(Info().IsName("show"));
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(Info().length, 0.5f);

    // Were the trigger left set, the any-state transition would restart "show" every frame.
    Engine::Get().RunFrames(45, kDt);
    EXPECT_TRUE(Info().IsName("show"));
    // 45 frames are 0.75 s, and 0.75 / 0.5 gives 1.5: the time of a clip that doesn't loop keeps
    // growing past its end instead of stopping at 1.
    EXPECT_NEAR(Info().normalizedTime, 45 * kDt / 0.5f, 1e-3f);
    EXPECT_GT(Info().normalizedTime, 1.0f);
    EXPECT_EQ(events->calls["OnShown"], 1);
    EXPECT_NEAR(panel->localScale().x, 1.0f, 1e-5f);

    // Another second past the end must not send the event again.
    Engine::Get().RunFrames(60, kDt);
    EXPECT_EQ(events->calls["OnShown"], 1);
}

TEST_F(AnimatorTest, TriggersByHashAndResetTrigger) {
    animator->setRuntimeAnimatorController(MenuController());
    const int show = Animator::StringToHash("show");
    EXPECT_EQ(show, Animator::StringToHash("show"));
    EXPECT_NE(show, Animator::StringToHash("hide"));

    animator->SetTrigger(show);
    // Set by hash and reset by name: both must reach the same parameter, or the trigger would
    // survive and the next frame would leave "idle".
    animator->ResetTrigger("show");
    Engine::Get().Frame(kDt);
    EXPECT_TRUE(Info().IsName("idle"));

    animator->SetTrigger(show);
    Engine::Get().Frame(kDt);
    EXPECT_TRUE(Info().IsName("show"));
    // A state answers to its plain name and also to the name with the layer in front.
    EXPECT_TRUE(Info().IsName("Base Layer.show"));
}

TEST_F(AnimatorTest, LoopingStateFiresItsEventOncePerPass) {
    auto spin = AnimationClip::Create("spin");
    // The empty path addresses the animator's own object, here the root, not a child.
    spin->SetEulerKeys("", {{0.0f, Vector3::zero()}, {0.5f, Vector3(0, 0, 180)}});
    // An event at time 0 must fire on the very first pass too, not only when the clip wraps
    // around.
    spin->AddEvent(0.0f, "OnTick");
    spin->loop = true;
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("spin", spin);
    animator->setRuntimeAnimatorController(ctrl);

    Engine::Get().RunFrames(75, kDt);  // 1.25 s: passes start at 0, 0.5 and 1.0
    EXPECT_TRUE(Info().loop);
    // 1.25 s / 0.5 s = 2.5 passes. The whole part counts finished passes, and the remaining 0.5 is
    // the place within the clip: half of 180 degrees, so 90 on z.
    EXPECT_NEAR(Info().normalizedTime, 2.5f, 1e-3f);
    EXPECT_EQ(events->calls["OnTick"], 3);
    EXPECT_NEAR(root->transform()->localEulerAngles().z, 90.0f, 0.5f);
}

TEST_F(AnimatorTest, BoolTransitionsFollowTheValue) {
    auto ctrl = std::make_shared<AnimatorController>("life");
    ctrl->AddState("off");
    ctrl->AddState("on");
    ctrl->AddBool("enabled");
    ctrl->AddTransition("off", "on").If("enabled");
    ctrl->AddTransition("on", "off").IfNot("enabled");
    animator->setRuntimeAnimatorController(ctrl);

    struct Step {
        bool value;
        const char* state;
    };
    // Repeated values check that a state holds while its bool is unchanged; a bool, unlike a
    // trigger, is not used up by the transition it causes.
    const Step steps[] = {{true, "on"}, {true, "on"}, {false, "off"}, {false, "off"}, {true, "on"}};
    for (const Step& s : steps) {
        animator->SetBool("enabled", s.value);
        Engine::Get().RunFrames(3, kDt);
        EXPECT_EQ(animator->GetBool("enabled"), s.value);
        EXPECT_TRUE(Info().IsName(s.state)) << s.state;
    }
}

TEST_F(AnimatorTest, ConditionsOnNumbersAndExitTime) {
    auto ctrl = std::make_shared<AnimatorController>();
    auto intro = AnimationClip::Create("intro");
    intro->setLength(0.5f);
    ctrl->AddState("intro", intro);
    ctrl->AddState("idle");
    ctrl->AddState("fast");
    ctrl->AddState("count3");
    ctrl->AddFloat("speed").AddInt("count");
    ctrl->AddTransition("intro", "idle");  // no conditions: waits for the end of "intro"
    ctrl->AddTransition("idle", "fast").Greater("speed", 0.5f).ExitTime(0.5f);
    ctrl->AddTransition("fast", "count3").Equals("count", 3);
    animator->setRuntimeAnimatorController(ctrl);

    // 29 frames are about 0.483 s, just short of the 0.5 s clip. Two more make 0.517 s, so the
    // result doesn't hang on how frame 30 rounds.
    Engine::Get().RunFrames(29, kDt);
    EXPECT_TRUE(Info().IsName("intro"));
    Engine::Get().RunFrames(2, kDt);
    EXPECT_TRUE(Info().IsName("idle"));

    animator->SetFloat("speed", 1.0f);
    Engine::Get().RunFrames(10, kDt);  // idle lasts 1 s; exit time 0.5 not reached yet
    EXPECT_TRUE(Info().IsName("idle"));
    // With these, "idle" has run for roughly 35 frames, about 0.58 s, which is past the exit time
    // of 0.5. The speed condition was met all along, so only the exit time held the transition
    // back.
    Engine::Get().RunFrames(25, kDt);
    EXPECT_TRUE(Info().IsName("fast"));

    animator->SetInteger("count", 2);
    Engine::Get().RunFrames(2, kDt);
    EXPECT_TRUE(Info().IsName("fast"));
    animator->SetInteger("count", 3);
    Engine::Get().RunFrames(1, kDt);
    EXPECT_TRUE(Info().IsName("count3"));
    EXPECT_EQ(animator->GetInteger("count"), 3);
}

TEST_F(AnimatorTest, SwappingTheControllerStartsOver) {
    auto first = MenuController();
    animator->setRuntimeAnimatorController(first);
    animator->SetTrigger("show");
    Engine::Get().RunFrames(10, kDt);
    EXPECT_TRUE(Info().IsName("show"));

    animator->setRuntimeAnimatorController(first);  // the same one: nothing restarts
    EXPECT_TRUE(Info().IsName("show"));

    auto win = std::make_shared<AnimatorController>("win");
    auto dance = AnimationClip::Create("dance");
    // The y value rises by 2 per second, so the 30 frames further down bring it to 1.
    dance->SetPositionKeys("", {{0.0f, Vector3::zero()}, {1.0f, Vector3(0, 2, 0)}});
    win->AddState("dance", dance);
    win->AddBool("happy", true);
    animator->setRuntimeAnimatorController(win);
    EXPECT_TRUE(Info().IsName("dance"));
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.0f);
    // The bool starts with the default given to AddBool, and the parameters of the former
    // controller are gone.
    EXPECT_TRUE(animator->GetBool("happy"));
    EXPECT_FALSE(animator->HasParameter("show"));
    Engine::Get().RunFrames(30, kDt);
    EXPECT_NEAR(root->transform()->localPosition().y, 1.0f, 1e-3f);

    // Taking the controller away does not undo what the clip wrote: the position stays at its last
    // value.
    animator->setRuntimeAnimatorController(nullptr);
    Engine::Get().RunFrames(5, kDt);  // nothing to play, nothing moves
    EXPECT_NEAR(root->transform()->localPosition().y, 1.0f, 1e-3f);
}

TEST_F(AnimatorTest, UnscaledModeKeepsAnimatingWhilePaused) {
    auto makeAnimator = [](const char* name, AnimatorUpdateMode mode) {
        Animator* a = GameObject::Create(name)->AddComponent<Animator>();
        a->updateMode = mode;
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->AddState("idle");
        ctrl->AddState("show");
        ctrl->AddTrigger("show");
        ctrl->AddAnyStateTransition("show").If("show");
        a->setRuntimeAnimatorController(ctrl);
        return a;
    };
    Animator* scaled = makeAnimator("scaled", AnimatorUpdateMode::Normal);
    Animator* unscaled = makeAnimator("unscaled", AnimatorUpdateMode::UnscaledTime);
    Time::setTimeScale(0.0f);
    Engine::Get().RunFrames(30, kDt);
    EXPECT_FLOAT_EQ(scaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    // A state without a clip counts as 1 s long, so 30 unscaled frames give 0.5.
    EXPECT_NEAR(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f);

    // Transitions on conditions still happen at time scale 0; only time stands still.
    scaled->SetTrigger("show");
    Engine::Get().Frame(kDt);
    EXPECT_TRUE(scaled->GetCurrentAnimatorStateInfo(0).IsName("show"));

    unscaled->speed = 2.0f;
    const float before = unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Engine::Get().RunFrames(6, kDt);
    // 6 frames are 0.1 s, doubled by the speed to 0.2 of the 1 s state.
    EXPECT_NEAR(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime - before, 0.2f, 1e-3f);
}

TEST_F(AnimatorTest, PlayJumpsAndBadNamesAreLogged) {
    int errors = 0;
    // The listener writes to a local counter, so it must be removed before this test returns.
    // Other kinds of message add 0.
    decltype(Application::logMessageReceived)::Listener listener(
        [&errors](std::string_view, std::string_view, LogKind k) { errors += k == LogKind::Error; });
    Application::logMessageReceived.Add(listener);

    animator->SetTrigger("show");  // no controller yet: quietly nothing
    EXPECT_EQ(errors, 0);
    animator->setRuntimeAnimatorController(MenuController());
    // Play takes effect without a frame; the last argument is normalized time, so 0.5 means
    // halfway through "hide".
    animator->Play("hide", 0, 0.5f);
    EXPECT_TRUE(Info().IsName("hide"));
    EXPECT_NEAR(Info().normalizedTime, 0.5f, 1e-5f);
    animator->Play(Animator::StringToHash("show"));
    EXPECT_TRUE(Info().IsName("show"));

    animator->Play("missing");
    animator->SetTrigger("missing");
    animator->SetBool("show", true);  // a trigger, not a bool
    EXPECT_FALSE(animator->GetBool("nothing"));
    // One error for each of the four calls above, the read of an unknown bool included. None of
    // them changes the current state.
    EXPECT_EQ(errors, 4);
    EXPECT_TRUE(Info().IsName("show"));
    Application::logMessageReceived.Remove(listener);
}

TEST_F(AnimatorTest, CrossfadeKeepsTheSourceCurrentUntilItEnds) {
    auto ctrl = std::make_shared<AnimatorController>();
    auto a = AnimationClip::Create("a");
    // Both clips hold a constant position, so any x between 0 and 10 can come only from the blend
    // weight.
    a->SetPositionKeys("Panel", {{0.0f, Vector3::zero()}, {1.0f, Vector3::zero()}});
    auto b = AnimationClip::Create("b");
    b->SetPositionKeys("Panel", {{0.0f, Vector3(10, 0, 0)}, {1.0f, Vector3(10, 0, 0)}});
    ctrl->AddState("a", a);
    ctrl->AddState("b", b);
    ctrl->AddTrigger("go");
    ctrl->AddTransition("a", "b").If("go").Duration(0.2f);
    animator->setRuntimeAnimatorController(ctrl);
    animator->SetTrigger("go");
    Engine::Get().Frame(kDt);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(Info().IsName("a"));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("b"));
    Engine::Get().RunFrames(6, kDt);  // 0.1 s into the 0.2 s blend
    // 0.1 s of 0.2 s is a weight of 0.5, and 0 * 0.5 + 10 * 0.5 = 5.
    EXPECT_NEAR(panel->localPosition().x, 5.0f, 0.2f);
    // 13 frames make about 0.217 s, past the end of the blend, so "b" has become the current state
    // and alone sets the position.
    Engine::Get().RunFrames(7, kDt);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(Info().IsName("b"));
    EXPECT_NEAR(panel->localPosition().x, 10.0f, 1e-4f);
}

TEST_F(AnimatorTest, DisablingRestartsUnlessStateIsKept) {
    for (bool keep : {false, true}) {
        animator->keepAnimatorStateOnDisable = keep;
        animator->setRuntimeAnimatorController(MenuController());
        animator->Play("show");
        Engine::Get().RunFrames(3, kDt);
        animator->setEnabled(false);
        Engine::Get().RunFrames(3, kDt);
        EXPECT_NEAR(Info().normalizedTime, 3 * kDt / 0.5f, 1e-4f);  // a disabled animator stands still
        animator->setEnabled(true);
        // Without the flag, enabling goes back to "idle"; with it, "show" is still current.
        EXPECT_EQ(Info().IsName("show"), keep);
        animator->setRuntimeAnimatorController(nullptr);
    }
}

TEST_F(AnimatorTest, EventReceiverMayReplaceTheState) {
    auto clip = AnimationClip::Create("burst");
    clip->setLength(1.0f);
    // Both events share one time, so a single frame reaches both and they go out in the order
    // added. That lets the first receiver change the state while the second event is still due.
    clip->AddEvent(0.1f, "OnShown").AddEvent(0.1f, "OnTick");
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("burst", clip);
    ctrl->AddState("other");
    animator->setRuntimeAnimatorController(ctrl);
    // This binding takes the place of the one from SetUp, so it has to count the call itself. If
    // both ran, the count would be 2.
    events->BindOperation("OnShown", [this] {
        ++events->calls["OnShown"];
        animator->Play("other");
    });
    Engine::Get().RunFrames(10, kDt);
    EXPECT_EQ(events->calls["OnShown"], 1);
    EXPECT_EQ(events->calls["OnTick"], 0);  // the old state's later events are dropped
    EXPECT_TRUE(Info().IsName("other"));
}

// ---------------------------------------------------------------------------------------------

TEST(AnimationCurveTest, EvaluatesEachInterpolation) {
    struct Case {
        CurveInterpolation mode;
        float t, expected;
    };
    // Outside the keys the nearest value holds. Smooth at 0.25 gives 3 * 0.0625 - 2 * 0.015625 =
    // 0.15625, times 10 = 1.5625. Constant keeps the earlier key until the next one's time is
    // reached exactly.
    const Case cases[] = {
        {CurveInterpolation::Linear, -1.0f, 0.0f},  {CurveInterpolation::Linear, 0.25f, 2.5f},
        {CurveInterpolation::Linear, 5.0f, 10.0f},  {CurveInterpolation::Smooth, 0.25f, 1.5625f},
        {CurveInterpolation::Smooth, 0.5f, 5.0f},   {CurveInterpolation::Constant, 0.99f, 0.0f},
        {CurveInterpolation::Constant, 1.0f, 10.0f},
    };
    for (const Case& c : cases) {
        AnimationCurve curve({{1.0f, 10.0f}, {0.0f, 0.0f}}, c.mode);  // keys sort themselves
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-4f) << static_cast<int>(c.mode) << " at " << c.t;
    }
    // A curve without keys evaluates to 0.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
}

TEST(AnimationClipTest, SamplesTransformsActiveFlagsAndNamedFloats) {
    Engine::Get().Reset();
    GameObject* root = GameObject::Create("root");
    GameObject* hand = GameObject::Create("Hand", GameObject::Create("Arm", root->transform())->transform());
    std::map<GameObject*, float> alpha;
    // The handler refers to a local map, so it must be unregistered before the test ends.
    AnimationClip::RegisterFloatProperty("alpha", [&alpha](GameObject* go, float v) { alpha[go] = v; });

    auto clip = AnimationClip::Create("wave");
    clip->SetPositionKeys("Arm", {{0.0f, Vector3::zero()}, {1.0f, Vector3(2, 4, 6)}});
    clip->SetRotationKeys("Arm/Hand", {{0.0f, Quaternion::identity()}, {1.0f, Quaternion::Euler(0, 90, 0)}});
    clip->SetActiveKeys("Arm/Hand", {{0.0f, true}, {0.5f, false}});
    clip->SetFloatCurve("", "alpha", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    // A path that matches no object must not disturb the other curves when the clip is sampled.
    clip->SetCurve("Missing/Path", AnimatedProperty::LocalScale, 0, AnimationCurve::Linear(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);

    clip->SampleAnimation(root, 0.25f);
    // A quarter of the way to y = 4 is 1.
    EXPECT_NEAR(root->transform()->Find("Arm")->localPosition().y, 1.0f, 1e-5f);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_NEAR(alpha[root], 0.25f, 1e-5f);

    clip->SampleAnimation(root, 1.0f);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_NEAR(Quaternion::Angle(hand->transform()->localRotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.1f);

    // Sampling also works backwards: "Hand" was switched off at 1.0, and the key at 0 switches it
    // on again.
    clip->SampleAnimation(root, 0.0f);  // inactive children are still found
    EXPECT_TRUE(hand->activeSelf());
    AnimationClip::UnregisterFloatProperty("alpha");
    Engine::Get().Reset();
}

}  // namespace
