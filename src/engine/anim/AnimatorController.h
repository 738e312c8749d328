#pragma once
// An authored state machine as plain data: states playing clips, parameters, and transitions
// between states (or from any state) on conditions, exit times and blend durations.
//
//   auto ctrl = std::make_shared<AnimatorController>("menu");
//   ctrl->AddState("idle");
//   ctrl->AddState("show", showClip);
//   ctrl->AddTrigger("show");
//   ctrl->AddAnyStateTransition("show").If("show").NoSelf();
//
// A transition with neither conditions nor exit time waits for the end of its source state.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

// Stable 32-bit hash of a state or parameter name (the same on every run).
int AnimatorNameHash(std::string_view name);

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Trigger;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    int parameterHash = 0;
    float threshold = 0.0f;
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;
    std::shared_ptr<AnimationClip> clip;  // may be empty: the state just holds for `length`
    bool loop = false;
    float speed = 1.0f;
    float length = 1.0f;  // used when there is no clip

    float Length() const;
};

struct AnimatorStateTransition {
    int from = -1;  // state index; -1 = any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;     // normalised time of the source state
    float duration = 0.0f;     // seconds of crossfade; 0 switches at once
    bool canTransitionToSelf = true;  // any-state transitions only

    AnimatorStateTransition& If(std::string parameter);
    AnimatorStateTransition& IfNot(std::string parameter);
    AnimatorStateTransition& Greater(std::string parameter, float threshold);
    AnimatorStateTransition& Less(std::string parameter, float threshold);
    AnimatorStateTransition& Equals(std::string parameter, int value);
    AnimatorStateTransition& NotEqual(std::string parameter, int value);
    AnimatorStateTransition& ExitTime(float normalizedTime);
    AnimatorStateTransition& Duration(float seconds);
    AnimatorStateTransition& NoSelf();
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = "controller") : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // The first state added is the entry state unless SetEntryState names another.
    AnimatorState& AddState(const std::string& name, std::shared_ptr<AnimationClip> clip = nullptr);
    AnimatorState& AddState(const std::string& name, std::shared_ptr<AnimationClip> clip, bool loop);
    bool SetEntryState(const std::string& name);

    AnimatorController& AddParameter(const std::string& name, AnimatorControllerParameterType type);
    AnimatorController& AddTrigger(const std::string& name);
    AnimatorController& AddBool(const std::string& name, bool defaultValue = false);
    AnimatorController& AddInt(const std::string& name, int defaultValue = 0);
    AnimatorController& AddFloat(const std::string& name, float defaultValue = 0.0f);

    // Unknown state names are logged and give a transition that never fires.
    AnimatorStateTransition& AddTransition(const std::string& from, const std::string& to);
    AnimatorStateTransition& AddAnyStateTransition(const std::string& to);

    int FindState(const std::string& name) const;
    int FindStateByHash(int hash) const;
    int FindParameter(int nameHash) const;
    int entryState() const { return entry_; }
    const std::deque<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    const std::deque<AnimatorStateTransition>& transitions() const { return transitions_; }

private:
    std::string name_;
    std::deque<AnimatorState> states_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::deque<AnimatorStateTransition> transitions_;
    AnimatorStateTransition dead_;  // handed out for bad names so callers can still chain
    int entry_ = 0;
};

}  // namespace engine
