#pragma once
// Plays an AnimatorController on its object: parameters, transitions, clip sampling and clip
// events (sent as operations to the object with GameObject::SendMessage). Animators step after
// every component's Update, before LateUpdate.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;
    // Grows past 1 at the end of a non-looping state; its whole part counts loops of a looping one.
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;

    bool IsName(std::string_view name) const;
};

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    static int StringToHash(std::string_view name) { return AnimatorNameHash(name); }

    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }
    // A new controller starts over: parameters at their defaults, the entry state at time 0.
    void setRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);

    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // When false (the default), enabling again after a disable starts the controller over.
    bool keepAnimatorStateOnDisable = false;

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name); }
    void SetTrigger(int hash) { SetTrigger(hash, {}); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name), name); }
    void ResetTrigger(int hash) { ResetTrigger(hash, {}); }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
    void SetBool(int hash, bool value) { SetBool(hash, value, {}); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name), name); }
    bool GetBool(int hash) const { return GetBool(hash, {}); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value, name); }
    void SetInteger(int hash, int value) { SetInteger(hash, value, {}); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name), name); }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
    void SetFloat(int hash, float value) { SetFloat(hash, value, {}); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name), name); }
    bool HasParameter(std::string_view name) const;

    // Jumps to a state at once (no transition); unknown names are logged.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    void Play(int stateHash, int layer = 0, float normalizedTime = 0.0f);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const { return next_ >= 0; }
    int layerCount() const { return 1; }

    // Steps the machine by deltaTime seconds now (frames call this with the frame's time).
    void Evaluate(float deltaTime);
    // Starts the controller over without touching the pose.
    void Rebind();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetTrigger(int hash, std::string_view name);
    void ResetTrigger(int hash, std::string_view name);
    void SetBool(int hash, bool value, std::string_view name);
    bool GetBool(int hash, std::string_view name) const;
    void SetInteger(int hash, int value, std::string_view name);
    int GetInteger(int hash, std::string_view name) const;
    void SetFloat(int hash, float value, std::string_view name);
    float GetFloat(int hash, std::string_view name) const;

    struct Param {
        int hash;
        AnimatorControllerParameterType type;
        float value;  // bools and triggers as 0/1, ints exactly representable
    };
    Param* FindParam(int hash, AnimatorControllerParameterType type, std::string_view name, const char* op);
    const Param* FindParam(int hash, AnimatorControllerParameterType type, std::string_view name, const char* op) const;
    void Restart();
    void EnterState(int state, float time);
    bool TryTransitions();
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    void ConsumeTriggers(const AnimatorStateTransition& t);
    void AdvanceState(int state, float& time, float delta, bool& fresh);
    void SampleCurrent();
    std::vector<Ref<Transform>>& TargetsFor(const AnimationClip* clip);

    std::shared_ptr<AnimatorController> controller_;
    std::vector<Param> params_;
    int current_ = -1;
    float time_ = 0.0f;        // seconds into the current state, unwrapped
    bool currentFresh_ = true; // events at the very start of the state are still due
    int next_ = -1;            // destination of a crossfade in progress
    float nextTime_ = 0.0f;
    bool nextFresh_ = true;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
    unsigned generation_ = 0;  // grows when the state is replaced, so stale event loops stop
    bool disabledOnce_ = false;
    struct TargetCache {
        const AnimationClip* clip;
        std::vector<Ref<Transform>> targets;
    };
    std::vector<TargetCache> targets_;
    friend class AnimatorSystem;
};

}  // namespace engine
