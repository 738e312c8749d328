/*
 * Builds the graph that an Animator plays. States, parameters and transitions are appended one by
 * one; transitions refer to states by index and conditions refer to parameters by name hash, so
 * stepping compares numbers, not strings. Both ends of a transition, and the entry state, must be
 * added before they are named. Mistakes are logged and still return something usable, so chained
 * setup calls can go on. Indexes stay valid because the code here does not remove or reorder
 * states.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/core/Application.h"

namespace engine {

int AnimatorNameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    // Reading bytes as unsigned keeps non-ASCII names from being sign-extended, which would change
    // the hash between platforms.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // Uses the full 32 bits, so a hash may be negative and -1 cannot serve as a "no name" mark.
    return static_cast<int>(h);
}

float AnimatorState::Length() const {
    // The state's own length counts only without a clip, which lets an empty state act as a timed
    // pause.
    const float len = clip ? clip->length() : length;
    // A single-pose clip still takes one frame, so its normalised time stays finite.
    return std::max(len, 1.0f / 60.0f);
}

static AnimatorStateTransition& AddCondition(AnimatorStateTransition& t, AnimatorConditionMode mode,
                                             std::string parameter, float threshold) {
    // The hash must be taken before the string is moved into the condition.
    const int hash = AnimatorNameHash(parameter);
    t.conditions.push_back({mode, std::move(parameter), hash, threshold});
    return t;
}

AnimatorStateTransition& AnimatorStateTransition::If(std::string p) {
    // If and IfNot ignore the threshold; they test for nonzero and zero.
    return AddCondition(*this, AnimatorConditionMode::If, std::move(p), 0.0f);
}
AnimatorStateTransition& AnimatorStateTransition::IfNot(std::string p) {
    return AddCondition(*this, AnimatorConditionMode::IfNot, std::move(p), 0.0f);
}
AnimatorStateTransition& AnimatorStateTransition::Greater(std::string p, float v) {
    return AddCondition(*this, AnimatorConditionMode::Greater, std::move(p), v);
}
AnimatorStateTransition& AnimatorStateTransition::Less(std::string p, float v) {
    return AddCondition(*this, AnimatorConditionMode::Less, std::move(p), v);
}
AnimatorStateTransition& AnimatorStateTransition::Equals(std::string p, int v) {
    // Converted to float because Int parameters are stored that way, so equality is exact for
    // ordinary values.
    return AddCondition(*this, AnimatorConditionMode::Equals, std::move(p), static_cast<float>(v));
}
AnimatorStateTransition& AnimatorStateTransition::NotEqual(std::string p, int v) {
    return AddCondition(*this, AnimatorConditionMode::NotEqual, std::move(p), static_cast<float>(v));
}
// Measured in state lengths: 0.75 is three quarters through, and 2.5 on a looping state waits for
// two and a half loops. Conditions, if present, must hold too.
AnimatorStateTransition& AnimatorStateTransition::ExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}
AnimatorStateTransition& AnimatorStateTransition::Duration(float seconds) {
    // Crossfade time in seconds, not a fraction of the state; 0 switches instantly.
    duration = std::max(0.0f, seconds);
    return *this;
}
AnimatorStateTransition& AnimatorStateTransition::NoSelf() {
    // Has an effect on any-state transitions only, where it stops a condition that stays true from
    // restarting its target again and again.
    canTransitionToSelf = false;
    return *this;
}

AnimatorState& AnimatorController::AddState(const std::string& name, std::shared_ptr<AnimationClip> clip) {
    // Read before the clip is moved; in one call the argument order could leave clip empty first.
    // The flag is copied, so later changes to the clip's loop do not reach the state.
    const bool loop = clip && clip->loop;
    return AddState(name, std::move(clip), loop);
}

AnimatorState& AnimatorController::AddState(const std::string& name, std::shared_ptr<AnimationClip> clip, bool loop) {
    const int existing = FindState(name);
    if (existing >= 0) {
        Debug::LogError("AnimatorController.AddState: state '" + name + "' already exists in '" + name_ + "'");
        // The existing state comes back unchanged, without the clip and loop given here.
        return states_[existing];
    }
    AnimatorState s;
    s.name = name;
    s.nameHash = AnimatorNameHash(name);
    // Lets lookups find the state as "Run" or as "Base Layer.Run".
    s.fullPathHash = AnimatorNameHash("Base Layer." + name);
    s.clip = std::move(clip);
    s.loop = loop;
    states_.push_back(std::move(s));
    return states_.back();
}

bool AnimatorController::SetEntryState(const std::string& name) {
    const int i = FindState(name);
    if (i < 0) {
        Debug::LogError("AnimatorController.SetEntryState: no state '" + name + "' in '" + name_ + "'");
        return false;
    }
    // Takes effect when an animator next starts over; one already playing is not moved. On failure
    // the old entry stays.
    entry_ = i;
    return true;
}

AnimatorController& AnimatorController::AddParameter(const std::string& name, AnimatorControllerParameterType type) {
    const int hash = AnimatorNameHash(name);
    // Names must be unique across types, because conditions find parameters by hash alone.
    if (name.empty() || FindParameter(hash) >= 0) {
        Debug::LogError("AnimatorController.AddParameter: empty or repeated parameter '" + name + "' in '" + name_ + "'");
        return *this;
    }
    AnimatorControllerParameter p;
    p.name = name;
    p.nameHash = hash;
    p.type = type;
    parameters_.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(const std::string& name) {
    return AddParameter(name, AnimatorControllerParameterType::Trigger);
}
AnimatorController& AnimatorController::AddBool(const std::string& name, bool defaultValue) {
    AddParameter(name, AnimatorControllerParameterType::Bool);
    const int i = FindParameter(AnimatorNameHash(name));
    // If the name was refused because another type holds it, that parameter is left alone. A
    // repeated Bool is logged too but takes the new default.
    if (i >= 0 && parameters_[i].type == AnimatorControllerParameterType::Bool) parameters_[i].defaultBool = defaultValue;
    return *this;
}
AnimatorController& AnimatorController::AddInt(const std::string& name, int defaultValue) {
    AddParameter(name, AnimatorControllerParameterType::Int);
    const int i = FindParameter(AnimatorNameHash(name));
    // The same type check as in AddBool, for the same reason.
    if (i >= 0 && parameters_[i].type == AnimatorControllerParameterType::Int) parameters_[i].defaultInt = defaultValue;
    return *this;
}
AnimatorController& AnimatorController::AddFloat(const std::string& name, float defaultValue) {
    AddParameter(name, AnimatorControllerParameterType::Float);
    const int i = FindParameter(AnimatorNameHash(name));
    // Applied to animators at their next restart, like the other defaults.
    if (i >= 0 && parameters_[i].type == AnimatorControllerParameterType::Float) parameters_[i].defaultFloat = defaultValue;
    return *this;
}

AnimatorStateTransition& AnimatorController::AddTransition(const std::string& from, const std::string& to) {
    const int f = FindState(from), t = FindState(to);
    if (f < 0 || t < 0) {
        Debug::LogError("AnimatorController.AddTransition: unknown state '" + (f < 0 ? from : to) + "' in '" + name_ + "'");
        // dead_ is not in transitions_, so chained calls on it have no effect. Resetting it keeps
        // conditions from an earlier failure from piling up.
        dead_ = AnimatorStateTransition{};
        return dead_;
    }
    AnimatorStateTransition tr;
    tr.from = f;
    tr.to = t;
    // Order of adding is priority: the first ready transition of a state wins. Left without
    // conditions or exit time, it waits for the state's end.
    transitions_.push_back(std::move(tr));
    return transitions_.back();
}

AnimatorStateTransition& AnimatorController::AddAnyStateTransition(const std::string& to) {
    const int t = FindState(to);
    if (t < 0) {
        Debug::LogError("AnimatorController.AddAnyStateTransition: unknown state '" + to + "' in '" + name_ + "'");
        dead_ = AnimatorStateTransition{};
        return dead_;
    }
    AnimatorStateTransition tr;
    // A negative source marks "from any state"; TryTransitions checks these before the state's
    // own.
    tr.from = -1;
    tr.to = t;
    transitions_.push_back(std::move(tr));
    return transitions_.back();
}

int AnimatorController::FindState(const std::string& name) const { return FindStateByHash(AnimatorNameHash(name)); }

// Returns the first match by short or full-path hash, or -1. Names are not compared, so two with
// equal hashes would count as one state.
int AnimatorController::FindStateByHash(int hash) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].nameHash == hash || states_[i].fullPathHash == hash) return static_cast<int>(i);
    return -1;
}

// Returns an index, or -1 when absent, which AddParameter uses to detect repeats.
int AnimatorController::FindParameter(int nameHash) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
