#pragma once
// Keyframed curves over a clip's local time, bound to a child transform by a relative path
// ("Arm/Hand", "" for the animated object itself), plus events fired by name.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Transform;

enum class CurveInterpolation { Linear, Smooth, Constant };

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::vector<Keyframe> keys, CurveInterpolation mode = CurveInterpolation::Linear);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    // Keeps keys sorted by time; a key at an existing time replaces it.
    void AddKey(float time, float value);
    // Before the first key the first value holds, after the last the last.
    float Evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    float duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    CurveInterpolation interpolation = CurveInterpolation::Linear;

private:
    std::vector<Keyframe> keys_;
};

enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalRotation, LocalScale, Active, Float };

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
};

// Applies a named float to an object; other modules register these (UI alpha, colour channels...).
using FloatPropertySetter = std::function<void(GameObject*, float)>;

class AnimationClip {
public:
    explicit AnimationClip(std::string name = "clip") : name_(std::move(name)) {}
    static std::shared_ptr<AnimationClip> Create(std::string name) { return std::make_shared<AnimationClip>(std::move(name)); }

    const std::string& name() const { return name_; }

    // component: 0..2 = x, y, z (3 = w for LocalRotation); ignored for Active.
    AnimationClip& SetCurve(const std::string& path, AnimatedProperty property, int component, AnimationCurve curve);
    AnimationClip& SetFloatCurve(const std::string& path, const std::string& propertyName, AnimationCurve curve);

    using Vector3Keys = std::vector<std::pair<float, Vector3>>;
    AnimationClip& SetPositionKeys(const std::string& path, const Vector3Keys& keys,
                                   CurveInterpolation mode = CurveInterpolation::Linear);
    AnimationClip& SetEulerKeys(const std::string& path, const Vector3Keys& keys,
                                CurveInterpolation mode = CurveInterpolation::Linear);
    AnimationClip& SetScaleKeys(const std::string& path, const Vector3Keys& keys,
                                CurveInterpolation mode = CurveInterpolation::Linear);
    AnimationClip& SetRotationKeys(const std::string& path, const std::vector<std::pair<float, Quaternion>>& keys,
                                   CurveInterpolation mode = CurveInterpolation::Linear);
    AnimationClip& SetActiveKeys(const std::string& path, const std::vector<std::pair<float, bool>>& keys);
    // Four float curves "<prefix>.r", ".g", ".b", ".a".
    AnimationClip& SetColorKeys(const std::string& path, const std::string& prefix,
                                const std::vector<std::pair<float, Color>>& keys,
                                CurveInterpolation mode = CurveInterpolation::Linear);

    AnimationClip& AddEvent(float time, std::string functionName);
    const std::vector<AnimationEvent>& events() const { return events_; }

    // The explicit length when set, otherwise the last key or event time.
    float length() const;
    void setLength(float seconds) { length_ = seconds; }
    // Default loop flag for states made from this clip.
    bool loop = false;

    // Poses root (and the children the curves name) at time; weight < 1 blends from the current pose.
    void SampleAnimation(GameObject* root, float time, float weight = 1.0f) const;

    static void RegisterFloatProperty(const std::string& name, FloatPropertySetter setter);
    static void UnregisterFloatProperty(const std::string& name);

    struct Binding {
        std::string path;
        AnimatedProperty property = AnimatedProperty::LocalPosition;
        std::string floatName;
        AnimationCurve curves[4];
        bool has[4] = {false, false, false, false};
    };
    const std::vector<Binding>& bindings() const { return bindings_; }
    const Binding* FindBinding(const std::string& path, AnimatedProperty property, const std::string& floatName) const;

    // Used by Animator, which caches the resolved targets (one per binding).
    void Sample(Transform* root, float time, float weight, std::vector<Ref<Transform>>& targets,
                const AnimationClip* blendFrom = nullptr, float blendFromTime = 0.0f) const;
    void ResolveTargets(Transform* root, std::vector<Ref<Transform>>& targets) const;

private:
    Binding& BindingFor(const std::string& path, AnimatedProperty property, const std::string& floatName);

    std::string name_;
    std::vector<Binding> bindings_;
    std::vector<AnimationEvent> events_;
    float length_ = -1.0f;
};

}  // namespace engine
