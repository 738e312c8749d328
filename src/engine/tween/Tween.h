#pragma once
// The tweening layer: time-based blends of properties, with eases, delays, loops, callbacks and
// sequences. Tweens run on the frame loop (TweenServer) in game time unless SetUpdate(true) asks
// for real time. A tween bound to a target object (SetTarget; the transform helpers do it) stops,
// without callbacks, once that object is destroyed.
//
//   tween::Move(tr, {0, 2, 0}, 0.35f).SetEase(tween::Ease::OutBack).OnComplete([] { ... });
//   tween::PunchScale(label, {0.7f, 0.7f, 0.7f}, 0.3f, 10, 1.0f);
//   auto seq = tween::NewSequence();
//   seq.Append(tween::Scale(tr, {1, 1, 1}, 0.25f)).AppendInterval(0.5f).AppendCallback(done);
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"

namespace engine {
class Transform;
}

namespace engine::tween {

enum class LoopType { Restart, Yoyo };
// Fast: absolute angles reached the short way round; FastBeyond360: angles taken literally.
enum class RotateMode { Fast, FastBeyond360 };

namespace detail {

// Shared state of one tween; handles (Tween) point at it.
struct TweenState : std::enable_shared_from_this<TweenState> {
    virtual ~TweenState() = default;

    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = DEFAULT_EASE;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool relative = false;
    bool hasTarget = false;
    Ref<Object> target;
    const Object* targetKey = nullptr;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    float elapsed = 0.0f;  // since the delay ended, over all loops
    float delayElapsed = 0.0f;
    long long createdFrame = 0;
    bool started = false;
    bool paused = false;
    bool killed = false;
    bool completed = false;
    bool nested = false;  // driven by a sequence, not by the server

    bool TargetAlive() const { return !hasTarget || static_cast<bool>(target); }
    float LoopsDuration() const {
        return loops < 0 ? std::numeric_limits<float>::infinity() : duration * static_cast<float>(loops);
    }
    // Captures the start values (first time the tween is reached).
    void EnsureStarted();
    // Puts the tween at time t after its delay; fires step and completion callbacks when crossed.
    void GotoElapsed(float t);
    // Advances by one frame of dt; false when finished.
    bool Step(float dt);
    void DoComplete();
    void DoKill();

    // Subclass hooks: Startup reads start values; Apply sets the property for eased progress e
    // (raw the uneased progress, loop the loop index).
    virtual void Startup() {}
    virtual void Apply(float e, float raw, int loop) = 0;
    // Sequences rewind their children when they loop.
    virtual void Rewind() {}
};

template <class T>
struct ValueTween final : TweenState {
    std::function<T()> getter;
    std::function<void(T)> setter;
    T start{}, end{}, endArg{};
    bool fromGiven = false;

    void Startup() override {
        if (!fromGiven && getter) start = getter();
        end = relative ? start + endArg : endArg;
    }
    void Apply(float e, float, int) override {
        if (setter) setter(start + (end - start) * e);
    }
};

std::shared_ptr<TweenState> Register(std::shared_ptr<TweenState> s);

}  // namespace detail

// A handle to a tween. Copies refer to the same tween; an empty or finished handle ignores calls.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenState> s) : s_(std::move(s)) {}

    Tween& SetEase(Ease e);
    Tween& SetDelay(float seconds);
    // loops < 0 repeats forever; 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: real time, runs on while the time scale is 0.
    Tween& SetUpdate(bool unscaled);
    // The end value is taken as an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Binds the tween's life to obj (and makes Kill(obj) find it).
    Tween& SetTarget(Object* obj);
    Tween& OnStart(std::function<void()> f);
    Tween& OnUpdate(std::function<void()> f);
    Tween& OnStepComplete(std::function<void()> f);
    Tween& OnComplete(std::function<void()> f);
    Tween& OnKill(std::function<void()> f);

    // Stops the tween; with complete it first jumps to the end value and calls OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end and calls OnComplete (infinite loops end on their current loop's end).
    void Complete();
    void Pause();
    void Play();

    bool IsActive() const { return s_ && !s_->killed; }
    bool IsPlaying() const { return IsActive() && !s_->paused; }
    bool IsComplete() const { return s_ && s_->completed; }
    float Duration(bool includeLoops = false) const;
    float Elapsed() const { return s_ ? s_->elapsed : 0.0f; }
    explicit operator bool() const { return IsActive(); }
    const std::shared_ptr<detail::TweenState>& state() const { return s_; }

protected:
    std::shared_ptr<detail::TweenState> s_;
};

// A timeline of tweens, intervals and callbacks played as one tween (default ease Linear).
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::TweenState> s) : Tween(std::move(s)) {}

    // At the current end of the timeline.
    Sequence& Append(const Tween& t);
    // Starting together with the last appended or joined item.
    Sequence& Join(const Tween& t);
    // At an absolute time of the timeline.
    Sequence& Insert(float atTime, const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> f);
    Sequence& InsertCallback(float atTime, std::function<void()> f);
};

// Plain values through a getter and a setter (float, Vector2, Vector3, Color).
template <class T>
Tween To(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
    auto s = std::make_shared<detail::ValueTween<T>>();
    s->getter = std::move(getter);
    s->setter = std::move(setter);
    s->endArg = endValue;
    s->duration = duration;
    return Tween(detail::Register(std::move(s)));
}
// From a given value instead of the getter's.
template <class T>
Tween FromTo(std::function<void(T)> setter, T fromValue, T endValue, float duration) {
    auto s = std::make_shared<detail::ValueTween<T>>();
    s->setter = std::move(setter);
    s->start = fromValue;
    s->fromGiven = true;
    s->endArg = endValue;
    s->duration = duration;
    return Tween(detail::Register(std::move(s)));
}

Tween ToFloat(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
Tween ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);

// Transform tweens; each is bound to the transform.
Tween Move(Transform* tr, Vector3 to, float duration);
Tween LocalMove(Transform* tr, Vector3 to, float duration);
Tween Scale(Transform* tr, Vector3 to, float duration);
Tween Scale(Transform* tr, float to, float duration);
// World (Rotate) or local (LocalRotate) Euler angles in degrees.
Tween Rotate(Transform* tr, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform* tr, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
// Turns by delta degrees from wherever the transform points at the start (full turns allowed).
Tween LocalRotateBy(Transform* tr, Vector3 deltaEuler, float duration);

// Punches: an offset that swings out to punch and back, vibrato swings per second, the back swings
// scaled by elasticity (0 to 1); ends on the start value.
Tween PunchScale(Transform* tr, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween PunchRotation(Transform* tr, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween PunchPosition(Transform* tr, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
// The punch offset at progress t (0 to 1), for its own use and for tests.
Vector3 PunchOffset(Vector3 punch, float t, float duration, int vibrato, float elasticity);

// Calls f after delay seconds (game time unless SetUpdate(true)).
Tween DelayedCall(float delay, std::function<void()> f);
Sequence NewSequence();

// Kills every tween bound to target; returns how many.
int Kill(const Object* target, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const Object* target);
// Tweens the server currently runs (sequence children not counted).
int ActiveCount();

}  // namespace engine::tween
