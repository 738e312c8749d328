/*
 * Steps values from a start to a target once per frame, inside coroutines the caller runs. The
 * entry points turn away a null target, then either give Blend a getter, a setter and a liveness
 * check, or pass the work to a local coroutine for hops, plain numbers and materials. The loops
 * share one order: apply the value, add the frame time, wait a frame, leave if the target object
 * is gone, then test for the end. The exact end value is written after the loop, because the last
 * step inside it usually falls short.
 */
#include "framework/tween/TweenCoroutine.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework::utils {

using engine::Color;
using engine::NextFrame;
using engine::Routine;
using engine::Vector2;
using engine::Vector3;

namespace {
// The check holds a Ref, so it can be asked after the object is destroyed. The getters and setters
// passed beside it capture raw pointers, and Blend calls them only after this check has answered
// true.
template <class T>
std::function<bool()> AliveCheck(T* obj) {
    engine::Ref<T> ref(obj);
    return [ref] { return static_cast<bool>(ref); };
}

// The co_return makes this a coroutine, so a null target still gives the caller a Routine to
// start; it logs and ends.
Routine Nothing(const char* title) {
    Log::E(title, "target is null");
    co_return;
}
}  // namespace

float TweenCoroutine::Progress(float elapsed, float duration) {
    if (!(duration > 0.0f)) return 1.0f;  // a zero duration would divide by zero: jump to the end
    return engine::Mathf::Clamp01(elapsed / duration);
}

float TweenCoroutine::FrameTime(bool unscaled) {
    return unscaled ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
}

Routine TweenCoroutine::SizeTo(engine::ui::RectTransform* rt, Vector2 toSize, float duration, Callback callbackEnd,
                               float delay) {
    if (!rt) return Nothing("TweenCoroutine.SizeTo");
    // Blend calls the getter after the delay, so the blend begins from the size at that moment,
    // not from the size at the call. The end callback is skipped if the rectangle is destroyed on
    // the way.
    return Blend<Vector2>([rt] { return rt->sizeDelta(); }, [rt](Vector2 v) { rt->setSizeDelta(v); }, toSize,
                          duration, delay, std::move(callbackEnd), false, AliveCheck(rt));
}

Routine TweenCoroutine::MoveTo(engine::ui::RectTransform* rt, Vector2 toPos, float duration, Callback callbackEnd,
                               float delay) {
    if (!rt) return Nothing("TweenCoroutine.MoveTo");
    return Blend<Vector2>([rt] { return rt->anchoredPosition(); }, [rt](Vector2 v) { rt->setAnchoredPosition(v); },
                          toPos, duration, delay, std::move(callbackEnd), false, AliveCheck(rt));
}

Routine TweenCoroutine::MoveTo(engine::Transform* tr, Vector3 toPos, float duration, Callback callbackEnd,
                               float delay) {
    if (!tr) return Nothing("TweenCoroutine.MoveTo");
    return Blend<Vector3>([tr] { return tr->position(); }, [tr](Vector3 v) { tr->setPosition(v); }, toPos, duration,
                          delay, std::move(callbackEnd), false, AliveCheck(tr));
}

Routine TweenCoroutine::LocalScaleTo(engine::Transform* tr, Vector3 toScale, float duration, float delay) {
    if (!tr) return Nothing("TweenCoroutine.LocalScaleTo");
    return Blend<Vector3>([tr] { return tr->localScale(); }, [tr](Vector3 v) { tr->setLocalScale(v); }, toScale,
                          duration, delay, {}, false, AliveCheck(tr));
}

namespace {
// The Ref is taken by value because the coroutine outlives the call that made it. Each frame
// writes start plus the lift, so another movement of the same rectangle during the hop is
// overwritten.
Routine Jump(engine::Ref<engine::ui::RectTransform> rt, float height, float duration, float delay) {
    if (delay > 0.0f) co_await engine::WaitForSeconds{delay};
    if (!rt) co_return;
    float elapsed = 0.0f;
    const Vector2 start = rt->anchoredPosition();
    for (;;) {
        // Not clamped inside the sine: the arc leans forward and peaks near t = 0.646.
        const float t = duration > 0.0f ? elapsed / duration : 1.0f;
        // With height 100 the lift is 50 at t = 0.5, about 58 at the peak and practically 0 at t =
        // 1.
        const float lift = height * engine::Mathf::Clamp01(t) * std::sin(engine::Mathf::PI * t);
        rt->setAnchoredPosition(start + Vector2(0.0f, lift));
        elapsed += engine::Time::deltaTime();
        co_await NextFrame{};
        // The rectangle may have been destroyed while the routine was suspended, so this must come
        // before the next access.
        if (!rt) co_return;
        if (elapsed > duration) break;
    }
    rt->setAnchoredPosition(start);
    co_await NextFrame{};
}
}  // namespace

Routine TweenCoroutine::JumpTo(engine::ui::RectTransform* rt, float height, float duration, float delay) {
    if (!rt) return Nothing("TweenCoroutine.JumpTo");
    return Jump(engine::Ref<engine::ui::RectTransform>(rt), height, duration, delay);
}

Routine TweenCoroutine::FillAmount(engine::ui::Image* image, float toValue, float duration, float delay,
                                   Callback callback) {
    if (!image) return Nothing("TweenCoroutine.FillAmount");
    return Blend<float>([image] { return image->fillAmount(); }, [image](float v) { image->setFillAmount(v); },
                        toValue, duration, delay, std::move(callback), false, AliveCheck(image));
}

Routine TweenCoroutine::ToColor(engine::ui::RawImage* image, Color toColor, float duration) {
    if (!image) return Nothing("TweenCoroutine.ToColor");
    return Blend<Color>([image] { return image->color(); }, [image](Color c) { image->setColor(c); }, toColor,
                        duration, 0.0f, {}, false, AliveCheck(image));
}

namespace {
// There is no target object to watch here, so whatever the callbacks capture must stay valid until
// the routine ends. Either callback may be empty.
Routine Value(std::function<void(float)> callback, float fromValue, float toValue, float duration, float delayBegin,
              float delayEnd, std::function<void()> callbackEnd, bool unscaled) {
    if (delayBegin > 0.0f) co_await engine::WaitForSeconds{delayBegin};
    float elapsed = 0.0f;
    for (;;) {
        // With a duration of 0.1 and frames of 0.04, the progress handed out is 0, 0.4 and 0.8;
        // elapsed then reaches 0.12, the loop ends and toValue follows.
        if (callback) callback(fromValue + (toValue - fromValue) * TweenCoroutine::Progress(elapsed, duration));
        // In scaled time a delta of 0 holds the blend at its current value; unscaled time can
        // carry it on.
        elapsed += TweenCoroutine::FrameTime(unscaled);
        co_await NextFrame{};
        if (elapsed > duration) break;
    }
    if (callback) callback(toValue);
    if (delayEnd > 0.0f) co_await engine::WaitForSeconds{delayEnd};
    // Runs after delayEnd, so it can come later than the final value.
    if (callbackEnd) callbackEnd();
    co_await NextFrame{};
}
}  // namespace

Routine TweenCoroutine::ToValue(std::function<void(float)> callback, float fromValue, float toValue, float duration,
                                float delayBegin, float delayEnd, Callback callbackEnd, bool unscaled) {
    return Value(std::move(callback), fromValue, toValue, duration, delayBegin, delayEnd, std::move(callbackEnd),
                 unscaled);
}

namespace {
using Materials = std::vector<std::shared_ptr<engine::Material>>;

// from is matched to mats by index and must be as long. Null materials are skipped.
void SetAll(const Materials& mats, const std::vector<Color>& from, Color to, float p) {
    for (std::size_t i = 0; i < mats.size(); ++i)
        if (mats[i]) mats[i]->setColor(from[i] + (to - from[i]) * p);
}
// The mirror of SetAll: one shared start colour and a separate end for each material, so p = 1
// restores the stored colours.
void SetAllTowardsStarts(const Materials& mats, Color from, const std::vector<Color>& to, float p) {
    for (std::size_t i = 0; i < mats.size(); ++i)
        if (mats[i]) mats[i]->setColor(from + (to[i] - from) * p);
}

Routine MeshColor(engine::Ref<engine::MeshRenderer> renderer, Color toColor, float duration, bool withReverse,
                  bool loop) {
    if (withReverse) duration *= 0.5f;  // forward and back share the duration
    // The list is copied once, and its shared pointers keep the materials alive across frames.
    // Materials given to the renderer later are not blended.
    const Materials mats = renderer->materials();
    std::vector<Color> starts;
    starts.reserve(mats.size());
    // A null material still takes a slot, which keeps both lists aligned; its white is never
    // applied.
    for (const auto& m : mats) starts.push_back(m ? m->color() : Color::white());
    // The starts are not read again on later rounds, so repeats do not drift. Without withReverse,
    // each new round jumps from toColor back to the start colours.
    for (;;) {
        float elapsed = 0.0f;
        for (;;) {
            SetAll(mats, starts, toColor, TweenCoroutine::Progress(elapsed, duration));
            elapsed += engine::Time::deltaTime();
            co_await NextFrame{};
            if (!renderer) co_return;
            if (elapsed > duration) break;
        }
        SetAll(mats, starts, toColor, 1.0f);
        if (withReverse) {
            elapsed = 0.0f;
            for (;;) {
                SetAllTowardsStarts(mats, toColor, starts, TweenCoroutine::Progress(elapsed, duration));
                elapsed += engine::Time::deltaTime();
                co_await NextFrame{};
                if (!renderer) co_return;
                if (elapsed > duration) break;
            }
            SetAllTowardsStarts(mats, toColor, starts, 1.0f);
        }
        // Keeps the reached colour for a frame. Without this wait, a loop with no way back would
        // overwrite the exact toColor at once with the start of the next round.
        co_await NextFrame{};
        if (!renderer) co_return;
        if (!loop) break;
    }
    co_await NextFrame{};
}

// One blink is two legs, to toColor and back, each with its own elapsed time.
Routine MeshShake(engine::Ref<engine::MeshRenderer> renderer, Color toColor, float duration, int shakeCount) {
    const std::shared_ptr<engine::Material> mat = renderer->material();
    if (!mat) co_return;
    const Color start = mat->color();
    // A duration of 1 with 4 blinks gives legs of 0.125. Time beyond a leg is not carried over, so
    // frames of 0.1 stretch each leg to 0.2. A count of 0 avoids the division and skips the loop.
    const float half = shakeCount > 0 ? duration / static_cast<float>(shakeCount) / 2.0f : 0.0f;
    for (int s = 0; s < shakeCount; ++s) {
        for (int leg = 0; leg < 2; ++leg) {
            const Color from = leg == 0 ? start : toColor;
            const Color to = leg == 0 ? toColor : start;
            float elapsed = 0.0f;
            for (;;) {
                mat->setColor(from + (to - from) * TweenCoroutine::Progress(elapsed, half));
                elapsed += engine::Time::deltaTime();
                co_await NextFrame{};
                if (!renderer) co_return;
                if (elapsed > half) break;
            }
        }
    }
    // The last leg normally stops just before its end, so the original colour is written back
    // exactly.
    mat->setColor(start);
    co_await NextFrame{};
}
}  // namespace

Routine TweenCoroutine::ToColor(engine::MeshRenderer* renderer, Color toColor, float duration, bool withReverse,
                                bool loop) {
    if (!renderer) return Nothing("TweenCoroutine.ToColor");
    return MeshColor(engine::Ref<engine::MeshRenderer>(renderer), toColor, duration, withReverse, loop);
}

// An int as fourth argument selects this overload and a bool the one above, which also takes calls
// with three arguments.
Routine TweenCoroutine::ToColor(engine::MeshRenderer* renderer, Color toColor, float duration, int shakeCount) {
    if (!renderer) return Nothing("TweenCoroutine.ToColor");
    return MeshShake(engine::Ref<engine::MeshRenderer>(renderer), toColor, duration, shakeCount);
}

}  // namespace org::quorvel::framework::utils
