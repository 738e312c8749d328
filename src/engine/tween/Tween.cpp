/*
 * Drives value blends over time from one shared list. A factory fills in a state object, registers
 * it and hands back a light handle; once per frame the server steps the list, and each step turns
 * elapsed time into a loop index and an eased progress that the state writes to its property. A
 * sequence is such a state too: it turns its own progress into a timeline position and moves its
 * children there, so they carry a nested flag and the frame loop passes over them. Ending a tween
 * only sets its killed flag, and the list is swept later, because user callbacks may start or kill
 * tweens in the middle of a pass.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenServer.h"

namespace engine::tween {

namespace detail {
namespace {

// The list shares ownership of the states, so a tween plays on after the caller drops its handle.
std::vector<std::shared_ptr<TweenState>>& Running() {
    static std::vector<std::shared_ptr<TweenState>> running;
    return running;
}

// Engine::Reset winds the frame clock back to 0. Tweens from before it point at objects and
// captures that are gone, so they are dropped without callbacks.
void DropTweensOfAResetEngine() {
    // Both Register and StepAll come through here, so whichever runs first after a reset notices
    // it: with lastSeen at 500 and now at 0, the list is cleared.
    static long long lastSeen = 0;
    const long long now = Time::frameCount();
    if (now < lastSeen) Running().clear();
    lastSeen = now;
}

// Runs a user callback without letting an exception unwind the tween loop.
void Call(const std::function<void()>& f, const char* where) {
    if (f) Engine::Guard(where, f);
}

struct PunchTween final : TweenState {
    std::function<Vector3()> getter;
    std::function<void(Vector3)> setter;
    // The start value is read when the tween is first reached, not when it is made, so a delayed
    // punch swings around the value found after the delay.
    Vector3 start, punch;
    int vibrato = 10;
    float elasticity = 1.0f;

    void Startup() override {
        if (getter) start = getter();
    }
    void Apply(float e, float, int) override {
        if (setter) setter(start + PunchOffset(punch, e, duration, vibrato, elasticity));
    }
};

struct PunchRotationTween final : TweenState {
    Transform* tr = nullptr;
    Quaternion start;
    Vector3 punch;
    int vibrato = 10;
    float elasticity = 1.0f;

    void Startup() override { start = tr->localRotation(); }
    void Apply(float e, float, int) override {
        // Computed from the captured start on every call instead of from the last frame, so
        // rounding errors do not pile up.
        tr->setLocalRotation(start * Quaternion::Euler(PunchOffset(punch, e, duration, vibrato, elasticity)));
    }
};

// Has three ways to turn: by a delta from the start, along a slerp to the end rotation, or by
// blending Euler angles as plain numbers. Only the first and last can make full turns, since a
// quaternion does not hold how often it went round.
struct RotationTween final : TweenState {
    Transform* tr = nullptr;
    bool local = false;
    RotateMode mode = RotateMode::Fast;
    Vector3 endArg;
    Quaternion startQ, endQ;
    Vector3 startE, endE;

    Quaternion Read() const { return local ? tr->localRotation() : tr->rotation(); }
    void Write(Quaternion q) const {
        if (local) tr->setLocalRotation(q);
        else tr->setRotation(q);
    }
    void Startup() override {
        startQ = Read();
        startE = startQ.eulerAngles();
        endQ = Quaternion::Euler(endArg);
        endE = endArg;
    }
    void Apply(float e, float, int) override {
        // Tested before mode, so mode has no say in a relative turn. The angles are scaled first
        // and then made a rotation: a delta of 720 at e = 0.25 is a turn of 180.
        if (relative) Write(startQ * Quaternion::Euler(endArg * e));
        else if (mode == RotateMode::Fast) Write(Quaternion::SlerpUnclamped(startQ, endQ, e));
        else Write(Quaternion::Euler(startE + (endE - startE) * e));
    }
};

// Has no property to write. It exists for its delay and its callbacks, which GotoElapsed fires.
struct CallbackOnly final : TweenState {
    void Apply(float, float, int) override {}
};

}  // namespace

struct SequenceState final : TweenState {
    struct Item {
        float at = 0.0f;
        std::shared_ptr<TweenState> tween;
        std::function<void()> callback;
        bool fired = false;
        // Played times are clamped to 0 or more, so -1 matches none of them and the first visit
        // always goes through.
        float lastT = -1.0f;
    };
    std::vector<Item> items;
    float lastStart = 0.0f;
    float end = 0.0f;  // the timeline's length

    // Time a child takes up on the timeline: delay 0.2, duration 0.5 and 2 loops give 1.2.
    static float Span(const TweenState& t) { return t.delay + t.LoopsDuration(); }

    void Add(float at, const std::shared_ptr<TweenState>& t) {
        if (t->loops < 0) {
            Debug::LogError("tween: a tween in a sequence cannot loop forever; it plays once");
            t->loops = 1;
        }
        t->nested = true;
        items.push_back({at, t, {}, false, -1.0f});
        // The maximum keeps a tween inserted inside the timeline from shortening it: with end at
        // 1.0, a span of 0.5 added at 0.2 stops at 0.7 and end stays 1.0.
        end = std::max(end, at + Span(*t));
        duration = end;
    }
    void AddCallback(float at, std::function<void()> f) {
        items.push_back({at, nullptr, std::move(f), false, -1.0f});
        end = std::max(end, at);
        duration = end;
    }

    void Startup() override {
        // Children may have been changed after they were added.
        end = 0.0f;
        for (auto& it : items) end = std::max(end, it.at + (it.tween ? Span(*it.tween) : 0.0f));
        // GotoElapsed reads duration only after EnsureStarted has run this, so the first step
        // already uses the new length.
        duration = end;
    }
    void Apply(float e, float, int) override {
        // The sequence's own ease bends this position, and with it the timing of the children. In
        // a Yoyo loop the position runs backwards and the children follow it.
        const float pos = e * duration;
        for (auto& it : items) {
            // A callback or a child's setter may kill the sequence, and nothing after it may then
            // run.
            if (killed) return;
            if (!it.tween) {
                if (!it.fired && pos >= it.at) {
                    it.fired = true;
                    Call(it.callback, "sequence callback");
                }
                continue;
            }
            TweenState& t = *it.tween;
            if (t.killed) continue;
            const float local = pos - it.at - t.delay;
            // A child not reached yet is left alone, so it captures its start value at its own
            // turn. One that has started is still driven to 0 when the position moves back before
            // it, which restores its start.
            if (local < 0.0f && !t.started) continue;
            // A frame that jumps past the end still lands on it: a child at 0 with length 0.5 gets
            // 0.5 when the position is 0.7.
            const float clamped = std::clamp(local, 0.0f, t.LoopsDuration());
            // A child resting at either end is not applied again. Otherwise it would overwrite a
            // later child that animates the same property.
            if (clamped == it.lastT) continue;
            it.lastT = clamped;
            t.GotoElapsed(clamped);
        }
    }
    void Rewind() override {
        // Last to first, so that of several children on one property the earliest writes last.
        // After moves 0 to 1 and 1 to 2, the second puts back 1 and then the first puts back 0.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            it->fired = false;
            it->lastT = -1.0f;
            if (it->tween && it->tween->started && !it->tween->killed) {
                // Lets the child's completion callbacks fire again in the next loop. Its started
                // flag stays set, so the start values of the first loop are used again.
                it->tween->completed = false;
                it->tween->Rewind();
                it->tween->elapsed = 0.0f;
                if (it->tween->TargetAlive()) it->tween->Apply(0.0f, 0.0f, 0);
            }
        }
    }
    // Sets the flag only, so the children's OnKill callbacks are not called.
    void KillChildren() {
        for (auto& it : items)
            if (it.tween) it.tween->killed = true;
    }
};

void TweenState::EnsureStarted() {
    if (started) return;
    // Set before Startup and OnStart, so a callback that comes back here, for instance through
    // Complete, does not start the tween twice.
    started = true;
    if (!TargetAlive()) return;
    Startup();
    Call(onStart, "tween OnStart");
}

// Works from an absolute time, not a step. With duration 0.5 and 3 loops, t = 0.7 is loop 1 at raw
// 0.4; under Yoyo that odd loop runs backwards, so the property gets 0.6. Callbacks come after the
// property is written, and the killed flag is checked between them because each may end the tween.
void TweenState::GotoElapsed(float t) {
    if (killed) return;
    auto self = shared_from_this();  // a callback may drop the last handle
    EnsureStarted();
    // Checked after EnsureStarted, since OnStart may have destroyed the target.
    if (!TargetAlive()) {
        killed = true;
        return;
    }
    // A tween without length has no loops to count and must not be divided by its duration. It
    // becomes a single pass that is done at once, even if it was set to loop forever.
    const bool instant = !(duration > 0.0f);
    if (instant && loops < 0) loops = 1;
    const float total = instant ? 0.0f : LoopsDuration();
    // Has to be taken before elapsed is overwritten below.
    const int prevLoop = instant ? 0 : static_cast<int>(std::floor(elapsed / duration));
    if (t < 0.0f) t = 0.0f;
    elapsed = t;
    const bool done = t >= total;
    int loop = 0;
    float raw = 1.0f;
    if (done) {
        // The end belongs to the last loop at raw 1. With duration 0.5 and 2 loops, dividing t =
        // 1.0 would give loop 2 at raw 0, which is one loop too many and back at the start.
        loop = std::max(loops, 1) - 1;
    } else {
        loop = static_cast<int>(std::floor(t / duration));
        raw = (t - static_cast<float>(loop) * duration) / duration;
    }
    // Yoyo needs no rewind, as playing backwards undoes the loop. A finished tween is not rewound
    // either, so it rests on its end.
    if (loop > prevLoop && loopType == LoopType::Restart && !done) Rewind();
    const float r = (loopType == LoopType::Yoyo && loop % 2 == 1) ? 1.0f - raw : raw;
    Apply(Evaluate(ease, r), r, loop);
    if (killed) return;
    Call(onUpdate, "tween OnUpdate");
    // One call for each loop border crossed, so a long frame loses none. A jump over all 3 loops
    // calls it twice here and once more below for the last loop.
    for (int i = prevLoop; i < loop && !killed; ++i) Call(onStepComplete, "tween OnStepComplete");
    // The completed flag keeps a sequence child from completing again when it is revisited, until
    // Rewind clears it.
    if (!done || killed || completed) return;
    completed = true;
    Call(onStepComplete, "tween OnStepComplete");
    if (killed) return;
    Call(onComplete, "tween OnComplete");
    // A nested child stays alive because its sequence may play it again in the next loop.
    if (!nested) DoKill();
}

bool TweenState::Step(float dt) {
    if (killed) return false;
    if (!TargetAlive()) {
        killed = true;  // the target is gone: no callbacks, they would reach for it
        return false;
    }
    // Comes after the target check, so a paused tween is still dropped when its target goes.
    if (paused) return true;
    if (delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed < delay) return true;
        // The part of the frame beyond the delay goes to the tween: with delay 0.5 and 0.48 used
        // up, a frame of 0.05 leaves 0.03 to play.
        dt = delayElapsed - delay;
    }
    GotoElapsed(elapsed + dt);
    return !killed;
}

void TweenState::DoComplete() {
    if (killed) return;
    if (!TargetAlive()) {
        killed = true;
        return;
    }
    delayElapsed = delay;
    if (loops < 0) {
        // Forever: end on the end of the loop it is in.
        loops = duration > 0.0f ? static_cast<int>(std::floor(elapsed / duration)) + 1 : 1;
    }
    GotoElapsed(LoopsDuration());
    if (nested) return;
    DoKill();
}

void TweenState::DoKill() {
    if (killed) return;
    // Set before OnKill runs, so a Kill from inside the callback returns at once and OnKill fires
    // at most once.
    killed = true;
    if (auto* seq = dynamic_cast<SequenceState*>(this)) seq->KillChildren();
    Call(onKill, "tween OnKill");
}

std::shared_ptr<TweenState> Register(std::shared_ptr<TweenState> s) {
    TweenServer::Install();
    // Must come before the push, or the new tween would be cleared together with the old ones.
    DropTweensOfAResetEngine();
    s->createdFrame = Engine::Get().frameStamp();  // made between frames: runs from the next one
    Running().push_back(s);
    return s;
}

void StepAll() {
    DropTweensOfAResetEngine();
    auto& running = Running();
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    const long long frame = Time::frameCount();
    const std::size_t n = running.size();  // tweens made during the pass wait for the next frame
    // Goes by index and rechecks the size because callbacks may grow the list, which can move its
    // storage, or shrink it through KillAll. Iterators would not survive that.
    for (std::size_t i = 0; i < n && i < running.size(); ++i) {
        std::shared_ptr<TweenState> s = running[i];
        if (s->killed || s->nested || s->createdFrame >= frame) continue;
        s->Step(s->unscaled ? unscaled : scaled);
    }
    // Nested states can leave the list because their sequence holds them from Add on.
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [](const std::shared_ptr<TweenState>& s) { return s->killed || s->nested; }),
                  running.end());
}

}  // namespace detail

// --- handle ---

Tween& Tween::SetEase(Ease e) {
    if (IsActive()) s_->ease = e;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // Step compares this with the delay used so far on every frame, so raising it on a running
    // tween holds the tween until the difference has passed.
    if (IsActive()) s_->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (IsActive()) {
        s_->loops = loops == 0 ? 1 : loops;
        // Overwritten on every call, so SetLoops(3) after a Yoyo call goes back to Restart.
        s_->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUpdate(bool unscaled) {
    if (IsActive()) s_->unscaled = unscaled;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    // Set this before the first step: value tweens read it only once, in Startup.
    if (IsActive()) s_->relative = relative;
    return *this;
}
Tween& Tween::SetTarget(Object* obj) {
    if (IsActive()) {
        // Kept apart from the reference, so that a destroyed target can be told from a tween that
        // never had one. Passing null unbinds the tween.
        s_->hasTarget = obj != nullptr;
        s_->target = Ref<Object>(obj);
        s_->targetKey = obj;
    }
    return *this;
}
Tween& Tween::OnStart(std::function<void()> f) {
    if (IsActive()) s_->onStart = std::move(f);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> f) {
    if (IsActive()) s_->onUpdate = std::move(f);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> f) {
    if (IsActive()) s_->onStepComplete = std::move(f);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> f) {
    if (IsActive()) s_->onComplete = std::move(f);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> f) {
    if (IsActive()) s_->onKill = std::move(f);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    // Holds the state while callbacks run, as one of them may reassign or destroy this handle.
    auto keep = s_;
    if (complete) keep->DoComplete();
    // A sequence child is only flagged: its OnKill is not called, and its place on the timeline
    // stays as a gap.
    if (keep->nested) keep->killed = true;
    else keep->DoKill();
}
void Tween::Complete() {
    if (IsActive()) {
        auto keep = s_;
        keep->DoComplete();
    }
}
void Tween::Pause() {
    // Only Step looks at this flag, and a sequence moves its children without Step, so pause the
    // sequence and not a child.
    if (IsActive()) s_->paused = true;
}
void Tween::Play() {
    if (IsActive()) s_->paused = false;
}
float Tween::Duration(bool includeLoops) const {
    if (!s_) return 0.0f;
    return includeLoops ? s_->LoopsDuration() : s_->duration;
}

// --- sequences ---

Sequence& Sequence::Append(const Tween& t) {
    auto* seq = dynamic_cast<detail::SequenceState*>(s_.get());
    // A sequence added to itself would own itself and recurse without end. Empty and finished
    // handles are ignored.
    if (!seq || !IsActive() || !t.IsActive() || t.state() == s_) return *this;
    // Taken before Add moves end, so a following Join lines up with this tween. Appending 0.5 and
    // then 0.3 leaves lastStart at 0.5 and end at 0.8; joining 1.0 starts at 0.5 and moves end to
    // 1.5.
    seq->lastStart = seq->end;
    seq->Add(seq->end, t.state());
    return *this;
}
Sequence& Sequence::Join(const Tween& t) {
    auto* seq = dynamic_cast<detail::SequenceState*>(s_.get());
    if (!seq || !IsActive() || !t.IsActive() || t.state() == s_) return *this;
    // Leaves lastStart as it is, so several joins in a row share one start.
    seq->Add(seq->lastStart, t.state());
    return *this;
}
Sequence& Sequence::Insert(float atTime, const Tween& t) {
    auto* seq = dynamic_cast<detail::SequenceState*>(s_.get());
    if (!seq || !IsActive() || !t.IsActive() || t.state() == s_) return *this;
    seq->Add(std::max(0.0f, atTime), t.state());
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    auto* seq = dynamic_cast<detail::SequenceState*>(s_.get());
    if (!seq || !IsActive()) return *this;
    seq->lastStart = seq->end;
    seq->end += std::max(0.0f, seconds);
    seq->duration = seq->end;
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> f) {
    auto* seq = dynamic_cast<detail::SequenceState*>(s_.get());
    if (!seq || !IsActive()) return *this;
    // Does not move lastStart either, so a Join after a callback still pairs with the item before
    // it.
    seq->AddCallback(seq->end, std::move(f));
    return *this;
}
Sequence& Sequence::InsertCallback(float atTime, std::function<void()> f) {
    auto* seq = dynamic_cast<detail::SequenceState*>(s_.get());
    if (!seq || !IsActive()) return *this;
    seq->AddCallback(std::max(0.0f, atTime), std::move(f));
    return *this;
}

Sequence NewSequence() {
    auto s = std::make_shared<detail::SequenceState>();
    // Apply takes eased progress times duration as the time, so any curve here would stretch and
    // squeeze the children. Fill the sequence before its first step: while empty it has no length
    // and completes at once.
    s->ease = Ease::Linear;
    return Sequence(detail::Register(std::move(s)));
}

// --- factories ---

Tween ToFloat(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    return To<float>(std::move(getter), std::move(setter), endValue, duration);
}
Tween ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration) {
    return To<Color>(std::move(getter), std::move(setter), endValue, duration);
}

namespace {
// The getters and setters hold a raw transform pointer. Binding the target makes the tween check
// that the transform is alive before it uses them.
Tween Bound(Tween t, Transform* tr) {
    t.SetTarget(tr);
    return t;
}
Tween Missing(const char* what) {
    Debug::LogError(std::string("tween::") + what + ": the transform is null");
    // An empty handle takes chained setters without effect, and sequences skip it, so callers need
    // no null check.
    return Tween();
}
}  // namespace

Tween Move(Transform* tr, Vector3 to, float duration) {
    if (!tr) return Missing("Move");
    return Bound(To<Vector3>([tr] { return tr->position(); }, [tr](Vector3 v) { tr->setPosition(v); }, to, duration), tr);
}
Tween LocalMove(Transform* tr, Vector3 to, float duration) {
    if (!tr) return Missing("LocalMove");
    return Bound(To<Vector3>([tr] { return tr->localPosition(); }, [tr](Vector3 v) { tr->setLocalPosition(v); }, to,
                             duration),
                 tr);
}
Tween Scale(Transform* tr, Vector3 to, float duration) {
    if (!tr) return Missing("Scale");
    return Bound(
        To<Vector3>([tr] { return tr->localScale(); }, [tr](Vector3 v) { tr->setLocalScale(v); }, to, duration), tr);
}
Tween Scale(Transform* tr, float to, float duration) { return Scale(tr, Vector3{to, to, to}, duration); }

namespace {
Tween MakeRotation(Transform* tr, Vector3 euler, float duration, RotateMode mode, bool local, bool relative) {
    auto s = std::make_shared<detail::RotationTween>();
    s->tr = tr;
    s->local = local;
    s->mode = mode;
    s->endArg = euler;
    s->relative = relative;
    s->duration = duration;
    return Bound(Tween(detail::Register(std::move(s))), tr);
}
}  // namespace

Tween Rotate(Transform* tr, Vector3 euler, float duration, RotateMode mode) {
    if (!tr) return Missing("Rotate");
    return MakeRotation(tr, euler, duration, mode, false, false);
}
Tween LocalRotate(Transform* tr, Vector3 euler, float duration, RotateMode mode) {
    if (!tr) return Missing("LocalRotate");
    return MakeRotation(tr, euler, duration, mode, true, false);
}
Tween LocalRotateBy(Transform* tr, Vector3 deltaEuler, float duration) {
    if (!tr) return Missing("LocalRotateBy");
    return MakeRotation(tr, deltaEuler, duration, RotateMode::FastBeyond360, true, true);
}

// The time is cut into n equal swings, each easing from the last peak to the next. For vibrato 10,
// duration 0.5 and elasticity 1 the peaks are 1, -0.8, 0.6, -0.4 and 0 times punch. At t = 0.5,
// seg is 2.5, halfway from -0.8 to 0.6, which gives -0.1.
Vector3 PunchOffset(Vector3 punch, float t, float duration, int vibrato, float elasticity) {
    // Exactly zero at both ends, so a punch leaves the property on its start value.
    if (t <= 0.0f || t >= 1.0f) return Vector3::zero();
    // At least two swings, one out and one back, however short the punch is.
    const int n = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    elasticity = Mathf::Clamp01(elasticity);
    // Swing i goes out to +punch (first), then alternates, shrinking; the last returns to rest.
    auto swing = [&](int i) -> Vector3 {
        if (i < 0 || i >= n - 1) return Vector3::zero();
        const float decay = static_cast<float>(n - i) / static_cast<float>(n);
        if (i == 0) return punch;
        return i % 2 == 1 ? punch * (-elasticity * decay) : punch * decay;
    };
    const float seg = t * static_cast<float>(n);
    // Rounding can lift seg to n when t is just below 1; the cap keeps k on the last swing.
    const int k = std::min(static_cast<int>(seg), n - 1);
    const float u = seg - static_cast<float>(k);
    // Half a cosine wave is flat at both ends, so the motion slows into each peak instead of
    // snapping round.
    const float smooth = 0.5f - 0.5f * std::cos(Mathf::PI * u);
    const Vector3 from = swing(k - 1), to = swing(k);
    return from + (to - from) * smooth;
}

namespace {
Tween MakePunch(Transform* tr, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 punch,
                float duration, int vibrato, float elasticity) {
    auto s = std::make_shared<detail::PunchTween>();
    s->getter = std::move(get);
    s->setter = std::move(set);
    s->punch = punch;
    s->vibrato = vibrato;
    s->elasticity = elasticity;
    s->duration = duration;
    return Bound(Tween(detail::Register(std::move(s))), tr);
}
}  // namespace

Tween PunchScale(Transform* tr, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!tr) return Missing("PunchScale");
    return MakePunch(
        tr, [tr] { return tr->localScale(); }, [tr](Vector3 v) { tr->setLocalScale(v); }, punch, duration, vibrato,
        elasticity);
}
Tween PunchPosition(Transform* tr, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!tr) return Missing("PunchPosition");
    return MakePunch(
        tr, [tr] { return tr->localPosition(); }, [tr](Vector3 v) { tr->setLocalPosition(v); }, punch, duration,
        vibrato, elasticity);
}
Tween PunchRotation(Transform* tr, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!tr) return Missing("PunchRotation");
    auto s = std::make_shared<detail::PunchRotationTween>();
    s->tr = tr;
    s->punch = punch;
    s->vibrato = vibrato;
    s->elasticity = elasticity;
    s->duration = duration;
    return Bound(Tween(detail::Register(std::move(s))), tr);
}

// A tween of no length whose completion is the call. Killing it drops f, killing it with complete
// set calls f at once, and a later OnComplete replaces f. No target is bound, so call SetTarget if
// f uses an object that may go away.
Tween DelayedCall(float delay, std::function<void()> f) {
    auto s = std::make_shared<detail::CallbackOnly>();
    s->delay = std::max(0.0f, delay);
    s->duration = 0.0f;
    s->ease = Ease::Linear;
    s->onComplete = std::move(f);
    return Tween(detail::Register(std::move(s)));
}

// --- by target ---

namespace {
bool Matches(const detail::TweenState& s, const Object* target) {
    if (!s.hasTarget || !target) return false;
    Object* t = s.target.get();
    if (!t) return false;
    // Matches the bound object itself or, below, the game object that owns a bound component, so
    // passing a game object also finds the tweens bound to its transform.
    if (t == target) return true;
    auto* c = dynamic_cast<Component*>(t);
    return c && c->gameObject() == target;
}
}  // namespace

int Kill(const Object* target, bool complete) {
    // Works on a copy because callbacks may change the list. Tweens that an earlier callback
    // already killed are skipped and not counted.
    auto snapshot = detail::Running();
    int count = 0;
    for (auto& s : snapshot) {
        if (s->killed || s->nested || !Matches(*s, target)) continue;
        Tween(s).Kill(complete);
        ++count;
    }
    return count;
}

int KillAll(bool complete) {
    // Tweens started by callbacks during this loop are not in the copy and live on.
    auto snapshot = detail::Running();
    int count = 0;
    for (auto& s : snapshot) {
        if (s->killed || s->nested) continue;
        Tween(s).Kill(complete);
        ++count;
    }
    auto& running = detail::Running();
    running.erase(std::remove_if(running.begin(), running.end(), [](const auto& s) { return s->killed; }),
                  running.end());
    return count;
}

// A paused tween does not count here, though ActiveCount includes it. One still waiting out its
// delay counts in both.
bool IsTweening(const Object* target) {
    for (auto& s : detail::Running())
        if (!s->killed && !s->nested && !s->paused && Matches(*s, target)) return true;
    return false;
}

int ActiveCount() {
    int n = 0;
    for (auto& s : detail::Running())
        if (!s->killed && !s->nested) ++n;
    return n;
}

// --- server ---

TweenServer& TweenServer::Instance() {
    static TweenServer server;
    return server;
}

void TweenServer::Install() {
    TweenServer& s = Instance();
    // Runs for every tween made, so the flag keeps the server from being added again.
    if (s.installed_) return;
    s.installed_ = true;
    Engine::Get().AddServer(&s);
}

void TweenServer::OnAfterUpdate() { detail::StepAll(); }

}  // namespace engine::tween
