/*
 * Once per frame the system object walks the registered animators and calls Evaluate on the active
 * ones. Evaluate moves the current state's time forward, sends the clip events it passed, advances
 * a running crossfade or looks for a transition, and then samples the pose. Enabling an animator
 * registers it; disabling, destroying or deleting it takes it out again. An event receiver may
 * call back into the same animator, so Restart and EnterState bump generation_, and the stepping
 * code compares it with a saved copy before going on. Parameter values live as floats in params_,
 * filled from the controller's defaults by Restart.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

// Steps every enabled animator once per frame, after Update and the routines.
class AnimatorSystem final : public EngineServer {
public:
    static AnimatorSystem& Get() {
        // Never destroyed: animators may still be torn down by the engine at process exit.
        static AnimatorSystem* system = new AnimatorSystem();
        return *system;
    }
    void Add(Animator* a) {
        Engine::Get().AddServer(this);  // no-op when already there
        // A second entry would step the animator twice in one frame.
        if (std::find(list_.begin(), list_.end(), a) == list_.end()) list_.push_back(a);
    }
    // May be called repeatedly: disabling, destroying and deleting all end up here, and an unknown
    // pointer is ignored.
    void Remove(Animator* a) {
        auto it = std::find(list_.begin(), list_.end(), a);
        if (it == list_.end()) return;
        // Erasing during a pass would shift later entries under the index loop and skip one, so
        // the slot is nulled and swept afterwards.
        if (stepping_) *it = nullptr; else list_.erase(it);
    }
    void OnAfterUpdate() override {
        stepping_ = true;
        const std::size_t n = list_.size();  // animators enabled during the pass start next frame
        // Indexing survives a reallocation when an event handler enables another animator. The
        // list cannot shrink during the pass, so i stays in range.
        for (std::size_t i = 0; i < n; ++i) {
            Animator* a = list_[i];
            // Checked at its turn, since an animator stepped earlier in the pass may have disabled
            // or destroyed this one.
            if (!a || a->destroyRequested() || !a->isActiveAndEnabled()) continue;
            const float dt = a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
            Engine::Guard("Animator", [a, dt] { a->Evaluate(dt); });
        }
        stepping_ = false;
        list_.erase(std::remove(list_.begin(), list_.end(), nullptr), list_.end());
    }

private:
    std::vector<Animator*> list_;
    bool stepping_ = false;
};

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int h = AnimatorNameHash(name);
    return h == shortNameHash || h == fullPathHash;
}

Animator::Animator() = default;

// The system holds raw pointers, so the entry must go before the memory does.
Animator::~Animator() { AnimatorSystem::Get().Remove(this); }

void Animator::Awake() {
    // A controller assigned before Awake has already entered its state; restarting here would lose
    // any Play call or parameter set since.
    if (controller_ && current_ < 0) Restart();
}

void Animator::OnEnable() {
    // The first enable skips this, so parameters set before it survive. The restart comes before
    // registration, so the next step begins from the entry state.
    if (disabledOnce_ && !keepAnimatorStateOnDisable) Restart();
    AnimatorSystem::Get().Add(this);
}

void Animator::OnDisable() {
    disabledOnce_ = true;
    AnimatorSystem::Get().Remove(this);
}

void Animator::OnDestroy() { AnimatorSystem::Get().Remove(this); }

void Animator::setRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    // Assigning the same controller keeps state and parameters; Rebind forces a fresh start.
    if (controller == controller_) return;
    controller_ = std::move(controller);
    // The cache is keyed by clip address. Dropping the old controller may free its clips, and a
    // new clip at the same address would then find the wrong targets.
    targets_.clear();
    Restart();
}

void Animator::Rebind() {
    // Forgetting the resolved targets makes the next sample look up the curve paths again, for
    // instance after children were added or renamed.
    targets_.clear();
    Restart();
}

void Animator::Restart() {
    params_.clear();
    current_ = -1;
    next_ = -1;
    // Bumped even when no controller is left, so an event loop further up the stack stops.
    // EnterState may bump it again; only the difference matters.
    ++generation_;
    if (!controller_) return;
    for (const auto& p : controller_->parameters()) {
        float v = 0.0f;
        switch (p.type) {
            case AnimatorControllerParameterType::Float: v = p.defaultFloat; break;
            // A float holds whole numbers exactly up to 16777216 in magnitude.
            case AnimatorControllerParameterType::Int: v = static_cast<float>(p.defaultInt); break;
            case AnimatorControllerParameterType::Bool: v = p.defaultBool ? 1.0f : 0.0f; break;
            case AnimatorControllerParameterType::Trigger: v = 0.0f; break;
        }
        params_.push_back({p.nameHash, p.type, v});
    }
    // The empty check must come first, because clamp needs an upper bound of at least 0. With no
    // states current_ stays -1 and Evaluate does nothing.
    if (!controller_->states().empty()) EnterState(std::clamp(controller_->entryState(), 0, static_cast<int>(controller_->states().size()) - 1), 0.0f);
}

// Switches at once and drops a running crossfade. The index must be valid; a negative time becomes
// 0. Marking the state fresh makes events exactly at the start time due: entering at 1.0 s sends
// an event keyed at 1.0 on the next step.
void Animator::EnterState(int state, float time) {
    current_ = state;
    time_ = std::max(0.0f, time);
    currentFresh_ = true;
    next_ = -1;
    blendElapsed_ = blendDuration_ = 0.0f;
    ++generation_;
}

// ---------------------------------------------------------------------------------------------
// Parameters

static const char* TypeName(AnimatorControllerParameterType t) {
    switch (t) {
        case AnimatorControllerParameterType::Float: return "Float";
        case AnimatorControllerParameterType::Int: return "Int";
        case AnimatorControllerParameterType::Bool: return "Bool";
        case AnimatorControllerParameterType::Trigger: return "Trigger";
    }
    return "?";
}

// Shared lookup for the typed accessors. A missing name or a wrong type, such as SetFloat on an
// Int, is logged and gives null, so setters do nothing and getters return false or zero.
const Animator::Param* Animator::FindParam(int hash, AnimatorControllerParameterType type, std::string_view name,
                                           const char* op) const {
    // Without a controller there is nothing to drive; callers may set parameters before one is installed.
    if (!controller_) return nullptr;
    for (const Param& p : params_) {
        if (p.hash != hash) continue;
        if (p.type != type) {
            // The name is empty when the caller passed a hash, so the message then shows the
            // number.
            Debug::LogError(std::string("Animator.") + op + ": parameter '" +
                            (name.empty() ? std::to_string(hash) : std::string(name)) + "' is a " + TypeName(p.type) +
                            " on '" + (gameObject() ? gameObject()->name() : std::string()) + "'");
            return nullptr;
        }
        return &p;
    }
    Debug::LogError(std::string("Animator.") + op + ": parameter '" +
                    (name.empty() ? std::to_string(hash) : std::string(name)) + "' does not exist on '" +
                    (gameObject() ? gameObject()->name() : std::string()) + "'");
    return nullptr;
}

Animator::Param* Animator::FindParam(int hash, AnimatorControllerParameterType type, std::string_view name, const char* op) {
    // Casting const away is fine here, since this overload runs on a non-const animator.
    return const_cast<Param*>(static_cast<const Animator*>(this)->FindParam(hash, type, name, op));
}

void Animator::SetTrigger(int hash, std::string_view name) {
    // The trigger stays set until a transition that names it is taken, ResetTrigger clears it or
    // the controller restarts.
    if (Param* p = FindParam(hash, AnimatorControllerParameterType::Trigger, name, "SetTrigger")) p->value = 1.0f;
}
void Animator::ResetTrigger(int hash, std::string_view name) {
    if (Param* p = FindParam(hash, AnimatorControllerParameterType::Trigger, name, "ResetTrigger")) p->value = 0.0f;
}
void Animator::SetBool(int hash, bool value, std::string_view name) {
    if (Param* p = FindParam(hash, AnimatorControllerParameterType::Bool, name, "SetBool")) p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(int hash, std::string_view name) const {
    const Param* p = FindParam(hash, AnimatorControllerParameterType::Bool, name, "GetBool");
    return p && p->value != 0.0f;
}
void Animator::SetInteger(int hash, int value, std::string_view name) {
    if (Param* p = FindParam(hash, AnimatorControllerParameterType::Int, name, "SetInteger")) p->value = static_cast<float>(value);
}
int Animator::GetInteger(int hash, std::string_view name) const {
    const Param* p = FindParam(hash, AnimatorControllerParameterType::Int, name, "GetInteger");
    return p ? static_cast<int>(p->value) : 0;
}
void Animator::SetFloat(int hash, float value, std::string_view name) {
    if (Param* p = FindParam(hash, AnimatorControllerParameterType::Float, name, "SetFloat")) p->value = value;
}
float Animator::GetFloat(int hash, std::string_view name) const {
    const Param* p = FindParam(hash, AnimatorControllerParameterType::Float, name, "GetFloat");
    return p ? p->value : 0.0f;
}

bool Animator::HasParameter(std::string_view name) const {
    // Matches a parameter of whatever type and logs nothing, so it suits probing before a setter.
    const int h = StringToHash(name);
    return std::any_of(params_.begin(), params_.end(), [h](const Param& p) { return p.hash == h; });
}

// ---------------------------------------------------------------------------------------------
// States

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!controller_) {
        Debug::LogError("Animator.Play: no controller on '" + (gameObject() ? gameObject()->name() : std::string()) + "'");
        return;
    }
    const int s = controller_->FindState(std::string(stateName));
    if (s < 0) {
        Debug::LogError("Animator.Play: no state '" + std::string(stateName) + "' in '" + controller_->name() + "'");
        return;
    }
    // Turns a fraction of the state into seconds: 0.5 in a 2 s state starts at 1 s. The pose
    // follows at the next Evaluate.
    EnterState(s, normalizedTime * controller_->states()[s].Length());
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (!controller_) {
        Debug::LogError("Animator.Play: no controller on '" + (gameObject() ? gameObject()->name() : std::string()) + "'");
        return;
    }
    const int s = controller_->FindStateByHash(stateHash);
    if (s < 0) {
        Debug::LogError("Animator.Play: no state with hash " + std::to_string(stateHash) + " in '" + controller_->name() + "'");
        return;
    }
    // The hash may come from the short name or the full path, as FindStateByHash compares both.
    EnterState(s, normalizedTime * controller_->states()[s].Length());
}

static AnimatorStateInfo InfoFor(const AnimatorState& s, float time) {
    AnimatorStateInfo info;
    info.shortNameHash = s.nameHash;
    info.fullPathHash = s.fullPathHash;
    info.length = s.Length();
    // Length() is at least 1/60 s, so this cannot divide by zero. At 3 s in a 2 s looping state
    // the result is 1.5: one full loop and half of the next.
    info.normalizedTime = time / info.length;
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer != 0) Debug::LogError("Animator.GetCurrentAnimatorStateInfo: only layer 0 exists");
    // Without a state the caller gets default info, with zero hashes and length.
    if (!controller_ || current_ < 0) return {};
    return InfoFor(controller_->states()[current_], time_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!controller_ || next_ < 0) return {};
    return InfoFor(controller_->states()[next_], nextTime_);
}

// ---------------------------------------------------------------------------------------------
// Stepping

void Animator::AdvanceState(int state, float& time, float delta, bool& fresh) {
    const AnimatorState& s = controller_->states()[state];
    const float t0 = time;
    // A negative speed holds the time still instead of running it backwards.
    const float t1 = t0 + std::max(0.0f, delta);
    const bool includeStart = fresh;
    // time and fresh refer to members that a receiver can change through Play. They are written
    // before the first message so that the new state's values are not overwritten afterwards.
    time = t1;
    fresh = false;
    if (!s.clip || s.clip->events().empty()) return;
    const float len = s.Length();
    // Copy: a receiver may swap the controller and drop the clip.
    const std::shared_ptr<AnimationClip> clip = s.clip;
    // A looping state repeats its events per pass. With length 1, going from 1.5 to 3.3 covers
    // passes 1 to 3, so an event at 0.2 is sent for 2.2 and 3.2. A non-looping state has just pass
    // 0.
    const long long firstPass = s.loop ? static_cast<long long>(std::floor(t0 / len)) : 0;
    // The cap bounds the work after a huge step; events in passes beyond it are not sent, as time
    // has already moved on.
    const long long lastPass = s.loop ? std::min(static_cast<long long>(std::floor(t1 / len)), firstPass + 64) : 0;
    const unsigned gen = generation_;
    for (long long pass = firstPass; pass <= lastPass; ++pass) {
        for (const AnimationEvent& e : clip->events()) {
            const float at = static_cast<float>(pass) * len + e.time;
            // The window excludes t0 and includes t1, so an event on the border of two steps is
            // sent once. A fresh state includes t0 as well.
            if (at > t1 || at < t0 || (at == t0 && !includeStart)) continue;
            gameObject()->SendMessage(e.functionName);
            // The receiver may have changed state, swapped the controller or asked for
            // destruction; the remaining events then belong to a state that is gone.
            if (gen != generation_ || !controller_ || destroyRequested()) return;
        }
    }
}

bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    // All conditions must hold, so an empty list passes. Parameters are searched directly because
    // FindParam would log a missing one on every try.
    for (const AnimatorCondition& c : t.conditions) {
        const Param* p = nullptr;
        for (const Param& q : params_)
            if (q.hash == c.parameterHash) { p = &q; break; }
        // A missing parameter blocks the transition, even for IfNot and NotEqual.
        if (!p) return false;
        switch (c.mode) {
            case AnimatorConditionMode::If: if (p->value == 0.0f) return false; break;
            case AnimatorConditionMode::IfNot: if (p->value != 0.0f) return false; break;
            case AnimatorConditionMode::Greater: if (!(p->value > c.threshold)) return false; break;
            case AnimatorConditionMode::Less: if (!(p->value < c.threshold)) return false; break;
            // Exact comparison works for ints stored as floats; a Float parameter must hit the
            // threshold precisely.
            case AnimatorConditionMode::Equals: if (p->value != c.threshold) return false; break;
            case AnimatorConditionMode::NotEqual: if (p->value == c.threshold) return false; break;
        }
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
    // Clears the triggers of the transition taken; those named only by other transitions stay
    // pending.
    for (const AnimatorCondition& c : t.conditions)
        for (Param& p : params_)
            if (p.hash == c.parameterHash && p.type == AnimatorControllerParameterType::Trigger) p.value = 0.0f;
}

bool Animator::TryTransitions() {
    const auto& states = controller_->states();
    const float nt = time_ / states[current_].Length();
    auto ready = [&](const AnimatorStateTransition& t) {
        // A transition with neither conditions nor exit time waits for the end of its state.
        const bool exitTime = t.hasExitTime || t.conditions.empty();
        const float at = t.hasExitTime ? t.exitTime : 1.0f;
        // nt is not wrapped, so once the exit time has passed it stays passed, also in later
        // loops. With exit time 0.9 in a 2 s state, conditions can succeed from 1.8 s onwards.
        if (exitTime && nt < at) return false;
        return ConditionsHold(t);
    };
    const AnimatorStateTransition* chosen = nullptr;
    // Any-state transitions (from < 0) go before the state's own, and within each group the first
    // one added wins.
    for (const auto& t : controller_->transitions())
        if (t.from < 0 && (t.canTransitionToSelf || t.to != current_) && ready(t)) { chosen = &t; break; }
    if (!chosen)
        for (const auto& t : controller_->transitions())
            if (t.from == current_ && ready(t)) { chosen = &t; break; }
    if (!chosen) return false;
    ConsumeTriggers(*chosen);
    // While blending, the old state stays current and keeps running. A transition to the same
    // state restarts it at once, whatever its duration.
    if (chosen->duration > 0.0f && chosen->to != current_) {
        next_ = chosen->to;
        nextTime_ = 0.0f;
        nextFresh_ = true;
        blendElapsed_ = 0.0f;
        blendDuration_ = chosen->duration;
    } else {
        EnterState(chosen->to, 0.0f);
    }
    return true;
}

void Animator::Evaluate(float deltaTime) {
    if (!controller_ || controller_->states().empty()) return;
    // States may have been added after the controller was assigned. Restarting finds the entry
    // state but also resets the parameters.
    if (current_ < 0) Restart();
    const float d = deltaTime * speed;
    const unsigned gen = generation_;
    const auto& states = controller_->states();
    AdvanceState(current_, time_, d * states[current_].speed, currentFresh_);
    if (gen != generation_ || !controller_ || destroyRequested()) return;
    if (next_ >= 0) {
        AdvanceState(next_, nextTime_, d * controller_->states()[next_].speed, nextFresh_);
        if (gen != generation_ || !controller_ || destroyRequested()) return;
        // The blend follows the animator's speed, not the states': at speed 2 a 0.3 s crossfade
        // takes 0.15 s.
        blendElapsed_ += std::max(0.0f, d);
        if (blendElapsed_ >= blendDuration_) {
            // The destination keeps its time and fresh flag, so it plays on without a jump and
            // does not repeat its start events.
            current_ = next_;
            time_ = nextTime_;
            currentFresh_ = nextFresh_;
            next_ = -1;
        }
    }
    // A running crossfade is not interrupted; triggers set meanwhile wait for its end.
    if (next_ < 0) TryTransitions();
    // Sampling last shows a state entered by an instant transition in this same frame.
    SampleCurrent();
}

static float ClipTime(const AnimatorState& s, float time) {
    // Uses the clip's real length, not Length() with its minimum, so a clip without length is
    // sampled at 0. At 5 s a 2 s clip gives 1 when looping and holds at 2 otherwise.
    const float len = s.clip ? s.clip->length() : 0.0f;
    if (len <= 0.0f) return 0.0f;
    return s.loop ? std::fmod(time, len) : std::min(time, len);
}

std::vector<Ref<Transform>>& Animator::TargetsFor(const AnimationClip* clip) {
    for (auto& c : targets_)
        if (c.clip == clip) return c.targets;
    // Paths are resolved once per clip. Adding an entry can move the others, so a returned
    // reference should not be kept across a call for another clip.
    targets_.push_back({clip, {}});
    clip->ResolveTargets(transform(), targets_.back().targets);
    return targets_.back().targets;
}

void Animator::SampleCurrent() {
    const AnimatorState& cur = controller_->states()[current_];
    // Hold the clips: an active-flag curve may run user code that swaps the controller.
    const std::shared_ptr<AnimationClip> from = cur.clip;
    const float fromTime = ClipTime(cur, time_);
    std::shared_ptr<AnimationClip> to;
    float toTime = 0.0f, weight = 0.0f;
    // Both states are read before the first Sample call, since the controller may be gone after
    // it.
    if (next_ >= 0) {
        const AnimatorState& nx = controller_->states()[next_];
        to = nx.clip;
        toTime = ClipTime(nx, nextTime_);
        // 0.1 s into a 0.4 s blend gives weight 0.25.
        weight = blendDuration_ > 0.0f ? blendElapsed_ / blendDuration_ : 1.0f;
    }
    if (from) from->Sample(transform(), fromTime, 1.0f, TargetsFor(from.get()));
    // Goes on top of the full-weight pose above, with the outgoing clip and its time passed as the
    // blend source.
    if (to) to->Sample(transform(), toTime, weight, TargetsFor(to.get()), from.get(), fromTime);
}

}  // namespace engine
