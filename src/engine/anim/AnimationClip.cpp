/*
 * Stores keyframe curves and writes their values onto a hierarchy of transforms at a given time
 * and weight. A clip is a list of bindings, each naming a child path and a property and holding up
 * to four component curves, and the key setters all end in SetCurve or SetFloatCurve. Sample finds
 * each binding's target, evaluates its curves and blends the result with the current pose. Named
 * float properties go through a table of setters shared by all clips, so a setter must be
 * registered before a clip that uses it is sampled.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {

// Keys pass through AddKey, so they may come in any order, and of two keys at one time the later
// in the list wins.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, CurveInterpolation mode) : interpolation(mode) {
    for (const Keyframe& k : keys) AddKey(k.time, k.value);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0}, {t1, v1}}, CurveInterpolation::Linear);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0}, {t1, v1}}, CurveInterpolation::Smooth);
}

// The second key doesn't change the value; it gives the curve its extent up to t1.
AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value}, {t1, value}}, CurveInterpolation::Constant);
}

void AnimationCurve::AddKey(float time, float value) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    // A key at exactly this time is overwritten, so key times stay strictly increasing, as
    // Evaluate's searches need.
    if (it != keys_.end() && it->time == time) {
        it->value = value;
        return;
    }
    keys_.insert(it, Keyframe{time, value});
}

// Before the first key and after the last the end values are held; nothing is extrapolated. A
// curve without keys gives 0.
float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The two end checks above guarantee a key on either side, so hi is never the first key or the
    // end and hi - 1 is valid. A time exactly on an inner key makes that key lo, so a Constant
    // curve steps at the key itself.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    float u = span > 0.0f ? (time - lo->time) / span : 1.0f;
    switch (interpolation) {
        case CurveInterpolation::Constant: return lo->value;
        // Eases in and out with zero slope at both keys: a quarter of the way, 0.25, becomes
        // 0.0625 * 2.5 = 0.156, and the midpoint stays 0.5.
        case CurveInterpolation::Smooth: u = u * u * (3.0f - 2.0f * u); break;
        case CurveInterpolation::Linear: break;
    }
    return lo->value + (hi->value - lo->value) * u;
}

// ---------------------------------------------------------------------------------------------

namespace {
// Built on first use, so registering from another file's static initialiser works whatever the
// order.
std::unordered_map<std::string, FloatPropertySetter>& FloatSetters() {
    static std::unordered_map<std::string, FloatPropertySetter> setters;
    return setters;
}
}  // namespace

void AnimationClip::RegisterFloatProperty(const std::string& name, FloatPropertySetter setter) {
    if (name.empty() || !setter) {
        Debug::LogError("AnimationClip.RegisterFloatProperty: empty name or setter");
        return;
    }
    // Registering a name again replaces its setter.
    FloatSetters()[name] = std::move(setter);
}

void AnimationClip::UnregisterFloatProperty(const std::string& name) { FloatSetters().erase(name); }

// Finds or appends the binding. The reference points into bindings_ and holds only until another
// binding is added, so callers use it at once.
AnimationClip::Binding& AnimationClip::BindingFor(const std::string& path, AnimatedProperty property,
                                                  const std::string& floatName) {
    for (Binding& b : bindings_)
        if (b.path == path && b.property == property && b.floatName == floatName) return b;
    Binding b;
    b.path = path;
    b.property = property;
    b.floatName = floatName;
    bindings_.push_back(std::move(b));
    return bindings_.back();
}

const AnimationClip::Binding* AnimationClip::FindBinding(const std::string& path, AnimatedProperty property,
                                                         const std::string& floatName) const {
    for (const Binding& b : bindings_)
        if (b.path == path && b.property == property && b.floatName == floatName) return &b;
    return nullptr;
}

AnimationClip& AnimationClip::SetCurve(const std::string& path, AnimatedProperty property, int component,
                                       AnimationCurve curve) {
    if (property == AnimatedProperty::Float) {
        Debug::LogError("AnimationClip.SetCurve: use SetFloatCurve for named float properties");
        return *this;
    }
    const int maxComponent = property == AnimatedProperty::LocalRotation ? 3 : 2;
    // An on/off state has a single curve, so whatever component was passed is replaced by 0 ahead
    // of the range check.
    if (property == AnimatedProperty::Active) component = 0;
    if (component < 0 || component > maxComponent) {
        Debug::LogError("AnimationClip.SetCurve: component out of range in clip '" + name_ + "'");
        return *this;
    }
    Binding& b = BindingFor(path, property, {});
    b.curves[component] = std::move(curve);
    b.has[component] = true;
    return *this;
}

AnimationClip& AnimationClip::SetFloatCurve(const std::string& path, const std::string& propertyName,
                                            AnimationCurve curve) {
    if (propertyName.empty()) {
        Debug::LogError("AnimationClip.SetFloatCurve: empty property name in clip '" + name_ + "'");
        return *this;
    }
    Binding& b = BindingFor(path, AnimatedProperty::Float, propertyName);
    b.curves[0] = std::move(curve);
    b.has[0] = true;
    return *this;
}

// Splits vector keys into one curve per axis. All three axes are set, so any curves this property
// had before are replaced.
static AnimationClip& SetVectorKeys(AnimationClip& clip, const std::string& path, AnimatedProperty property,
                                    const AnimationClip::Vector3Keys& keys, CurveInterpolation mode) {
    AnimationCurve c[3];
    for (auto& curve : c) curve.interpolation = mode;
    for (const auto& [t, v] : keys) {
        c[0].AddKey(t, v.x);
        c[1].AddKey(t, v.y);
        c[2].AddKey(t, v.z);
    }
    for (int i = 0; i < 3; ++i) clip.SetCurve(path, property, i, std::move(c[i]));
    return clip;
}

AnimationClip& AnimationClip::SetPositionKeys(const std::string& path, const Vector3Keys& keys, CurveInterpolation mode) {
    return SetVectorKeys(*this, path, AnimatedProperty::LocalPosition, keys, mode);
}
AnimationClip& AnimationClip::SetEulerKeys(const std::string& path, const Vector3Keys& keys, CurveInterpolation mode) {
    return SetVectorKeys(*this, path, AnimatedProperty::LocalEulerAngles, keys, mode);
}
AnimationClip& AnimationClip::SetScaleKeys(const std::string& path, const Vector3Keys& keys, CurveInterpolation mode) {
    return SetVectorKeys(*this, path, AnimatedProperty::LocalScale, keys, mode);
}

AnimationClip& AnimationClip::SetRotationKeys(const std::string& path,
                                              const std::vector<std::pair<float, Quaternion>>& keys,
                                              CurveInterpolation mode) {
    AnimationCurve c[4];
    for (auto& curve : c) curve.interpolation = mode;
    // Holds the previous key after any sign flip, so each key is matched to the one actually
    // stored. The keys are compared in list order, so they should be given in time order.
    Quaternion prev;
    bool first = true;
    for (auto [t, q] : keys) {
        // Keep neighbouring keys in one hemisphere so component-wise blending takes the short way.
        if (!first && Quaternion::Dot(prev, q) < 0.0f) q = Quaternion(-q.x, -q.y, -q.z, -q.w);
        first = false;
        prev = q;
        c[0].AddKey(t, q.x);
        c[1].AddKey(t, q.y);
        c[2].AddKey(t, q.z);
        c[3].AddKey(t, q.w);
    }
    for (int i = 0; i < 4; ++i) SetCurve(path, AnimatedProperty::LocalRotation, i, std::move(c[i]));
    return *this;
}

AnimationClip& AnimationClip::SetActiveKeys(const std::string& path, const std::vector<std::pair<float, bool>>& keys) {
    AnimationCurve c;
    // Held values keep the state at exactly 0 or 1 between keys; Sample then splits them at 0.5.
    c.interpolation = CurveInterpolation::Constant;
    for (const auto& [t, on] : keys) c.AddKey(t, on ? 1.0f : 0.0f);
    return SetCurve(path, AnimatedProperty::Active, 0, std::move(c));
}

// Colours are stored as four float properties: a prefix of "tint" gives "tint.r", "tint.g",
// "tint.b" and "tint.a", and each needs its own registered setter.
AnimationClip& AnimationClip::SetColorKeys(const std::string& path, const std::string& prefix,
                                           const std::vector<std::pair<float, Color>>& keys, CurveInterpolation mode) {
    AnimationCurve c[4];
    for (auto& curve : c) curve.interpolation = mode;
    for (const auto& [t, col] : keys) {
        c[0].AddKey(t, col.r);
        c[1].AddKey(t, col.g);
        c[2].AddKey(t, col.b);
        c[3].AddKey(t, col.a);
    }
    static const char* suffix[4] = {".r", ".g", ".b", ".a"};
    for (int i = 0; i < 4; ++i) SetFloatCurve(path, prefix + suffix[i], std::move(c[i]));
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName) {
    if (functionName.empty()) {
        Debug::LogError("AnimationClip.AddEvent: empty function name in clip '" + name_ + "'");
        return *this;
    }
    AnimationEvent e{time, std::move(functionName)};
    // Inserts after any events at the same time, so those keep the order in which they were added.
    auto it = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const AnimationEvent& ev) { return t < ev.time; });
    events_.insert(it, std::move(e));
    return *this;
}

// A length_ of zero or more takes precedence; a negative one means the length is worked out from
// the content. An event after the last key extends the clip, and an empty clip has length 0.
float AnimationClip::length() const {
    if (length_ >= 0.0f) return length_;
    float len = 0.0f;
    for (const Binding& b : bindings_)
        for (int i = 0; i < 4; ++i)
            if (b.has[i]) len = std::max(len, b.curves[i].duration());
    for (const AnimationEvent& e : events_) len = std::max(len, e.time);
    return len;
}

// Fills one target per binding, at the same index. An empty path means the root itself, and a
// child that isn't found leaves an empty entry for Sample to look up again. The root must not be
// null.
void AnimationClip::ResolveTargets(Transform* root, std::vector<Ref<Transform>>& targets) const {
    targets.assign(bindings_.size(), Ref<Transform>());
    for (std::size_t i = 0; i < bindings_.size(); ++i)
        targets[i] = bindings_[i].path.empty() ? root : root->Find(bindings_[i].path);
}

// Looks up every path afresh on each call. Code that samples every frame can keep its own target
// list and call Sample instead.
void AnimationClip::SampleAnimation(GameObject* root, float time, float weight) const {
    if (!root) return;
    std::vector<Ref<Transform>> targets;
    ResolveTargets(root->transform(), targets);
    Sample(root->transform(), time, weight, targets);
}

// A component without a curve takes the current value, so a clip that animates only y leaves x and
// z alone.
static float Eval(const AnimationClip::Binding& b, int i, float time, float fallback) {
    return b.has[i] ? b.curves[i].Evaluate(time) : fallback;
}

void AnimationClip::Sample(Transform* root, float time, float weight, std::vector<Ref<Transform>>& targets,
                           const AnimationClip* blendFrom, float blendFromTime) const {
    if (!root) return;
    // The count is the only check on the cached list, so a caller has to keep a separate list for
    // each pair of clip and root.
    if (targets.size() != bindings_.size()) ResolveTargets(root, targets);
    const bool full = weight >= 1.0f;
    weight = Mathf::Clamp01(weight);
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const Binding& b = bindings_[i];
        Transform* t = targets[i].get();
        if (!t) {
            // The child may have appeared since; a missing path just stays unanimated.
            t = b.path.empty() ? root : root->Find(b.path);
            targets[i] = t;
            if (!t) continue;
        }
        switch (b.property) {
            case AnimatedProperty::LocalPosition:
            case AnimatedProperty::LocalScale: {
                const bool pos = b.property == AnimatedProperty::LocalPosition;
                const Vector3 cur = pos ? t->localPosition() : t->localScale();
                Vector3 v(Eval(b, 0, time, cur.x), Eval(b, 1, time, cur.y), Eval(b, 2, time, cur.z));
                // Blends from the pose the transform has now, so the order in which clips are
                // sampled matters: with x at 2, a clip value of 6 and weight 0.25, x becomes 3.
                if (!full) v = Vector3::LerpUnclamped(cur, v, weight);
                if (pos) t->setLocalPosition(v); else t->setLocalScale(v);
                break;
            }
            case AnimatedProperty::LocalEulerAngles: {
                const Vector3 cur = t->localEulerAngles();
                Vector3 v(Eval(b, 0, time, cur.x), Eval(b, 1, time, cur.y), Eval(b, 2, time, cur.z));
                // Angles are blended the short way round: from 350 to 10 at half weight passes
                // through 0, where a plain blend would give 180.
                if (!full)
                    v = Vector3(Mathf::LerpAngle(cur.x, v.x, weight), Mathf::LerpAngle(cur.y, v.y, weight),
                                Mathf::LerpAngle(cur.z, v.z, weight));
                t->setLocalEulerAngles(v);
                break;
            }
            case AnimatedProperty::LocalRotation: {
                const Quaternion cur = t->localRotation();
                Quaternion q(Eval(b, 0, time, cur.x), Eval(b, 1, time, cur.y), Eval(b, 2, time, cur.z),
                             Eval(b, 3, time, cur.w));
                // Blending the four components separately shortens the quaternion, so it is
                // brought back to unit length. One of almost no length has no usable direction,
                // and the current rotation is kept.
                const float len = std::sqrt(Quaternion::Dot(q, q));
                if (len < 1e-6f) break;
                q = Quaternion(q.x / len, q.y / len, q.z / len, q.w / len);
                if (!full) q = Quaternion::Slerp(cur, q, weight);
                t->setLocalRotation(q);
                break;
            }
            case AnimatedProperty::Active: {
                // An on/off state can't be mixed, so a clip has a say only from half weight up.
                if (!full && weight < 0.5f) break;
                const bool on = b.curves[0].Evaluate(time) >= 0.5f;
                // SetActive is called just on a change, not on every sample.
                if (t->gameObject()->activeSelf() != on) t->gameObject()->SetActive(on);
                break;
            }
            case AnimatedProperty::Float: {
                auto& setters = FloatSetters();
                auto it = setters.find(b.floatName);
                if (it == setters.end()) {
                    // Sampling may run every frame, so a missing setter is logged once per name
                    // for the whole run.
                    static std::unordered_set<std::string> reported;
                    if (reported.insert(b.floatName).second)
                        Debug::LogError("AnimationClip: no setter registered for float property '" + b.floatName + "'");
                    break;
                }
                float v = b.curves[0].Evaluate(time);
                if (!full) {
                    // Setters can only write, so the current value can't be read back to blend
                    // from. The other clip's curve for the same path and name supplies it; without
                    // one, the value is written unblended even at partial weight.
                    const Binding* from = blendFrom ? blendFrom->FindBinding(b.path, b.property, b.floatName) : nullptr;
                    if (from) v = Mathf::LerpUnclamped(from->curves[0].Evaluate(blendFromTime), v, weight);
                }
                it->second(t->gameObject(), v);
                break;
            }
        }
    }
}

}  // namespace engine
