#pragma once
// Small linear blends run as stepped routines, for places that want a tween without the tweening
// library. Each returns a routine not yet started; start it on a component of yours:
//   StartCoroutine(TweenCoroutine::ToValue([](float v) { ... }, 0, 1, 0.15f, 0, 0, {}, true));
// The first value applied is the start value, the last blend is for an elapsed time at or below
// the duration, and the exact target follows one frame later. The routine ends with the component
// that runs it, and also (quietly) when the object it blends is destroyed.
#include <functional>

#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
class MeshRenderer;
namespace ui {
class RectTransform;
class Image;
class RawImage;
}  // namespace ui
}  // namespace engine

namespace org::quorvel::framework::utils {

class TweenCoroutine {
public:
    using Callback = std::function<void()>;

    // Size delta of a UI rectangle.
    static engine::Routine SizeTo(engine::ui::RectTransform* rt, engine::Vector2 toSize, float duration,
                                  Callback callbackEnd = {}, float delay = 0.0f);
    // Anchored position of a UI rectangle.
    static engine::Routine MoveTo(engine::ui::RectTransform* rt, engine::Vector2 toPos, float duration,
                                  Callback callbackEnd = {}, float delay = 0.0f);
    // World position of a transform.
    static engine::Routine MoveTo(engine::Transform* tr, engine::Vector3 toPos, float duration,
                                  Callback callbackEnd = {}, float delay = 0.0f);
    static engine::Routine LocalScaleTo(engine::Transform* tr, engine::Vector3 toScale, float duration,
                                        float delay = 0.0f);
    // A hop of the anchored position: up by about 0.58 * height and back to the start.
    static engine::Routine JumpTo(engine::ui::RectTransform* rt, float height, float duration, float delay = 0.0f);
    // Fill amount of a UI image.
    static engine::Routine FillAmount(engine::ui::Image* image, float toValue, float duration, float delay = 0.0f,
                                      Callback callback = {});
    // A number handed to callback. Only the blend itself may run in real time (unscaled); the
    // delays always wait game time.
    static engine::Routine ToValue(std::function<void(float)> callback, float fromValue, float toValue,
                                   float duration, float delayBegin = 0.0f, float delayEnd = 0.0f,
                                   Callback callbackEnd = {}, bool unscaled = false);
    // Colour of a UI raw image, at once and without a callback.
    static engine::Routine ToColor(engine::ui::RawImage* image, engine::Color toColor, float duration);
    // Every material of the renderer to toColor; withReverse goes back within the same duration,
    // loop repeats until the routine is stopped.
    static engine::Routine ToColor(engine::MeshRenderer* renderer, engine::Color toColor, float duration,
                                   bool withReverse = false, bool loop = false);
    // The first material blinks shakeCount times towards toColor and ends on its own colour.
    static engine::Routine ToColor(engine::MeshRenderer* renderer, engine::Color toColor, float duration,
                                   int shakeCount);

    // A generic blend of any value with + - and * float, through a getter and a setter, with the
    // same frame rules; alive (optional) ends the routine quietly when it answers false.
    template <class V>
    static engine::Routine Blend(std::function<V()> read, std::function<void(V)> write, V to, float duration,
                                 float delay, Callback callbackEnd, bool unscaled,
                                 std::function<bool()> alive = {});

    // Blend progress: elapsed / duration clamped to [0, 1]; 1 for a duration of 0 or less.
    static float Progress(float elapsed, float duration);
    static float FrameTime(bool unscaled);
};

template <class V>
engine::Routine TweenCoroutine::Blend(std::function<V()> read, std::function<void(V)> write, V to, float duration,
                                      float delay, Callback callbackEnd, bool unscaled,
                                      std::function<bool()> alive) {
    if (delay > 0.0f) co_await engine::WaitForSeconds{delay};
    if (alive && !alive()) co_return;
    float elapsed = 0.0f;
    const V start = read();
    for (;;) {
        write(start + (to - start) * Progress(elapsed, duration));
        elapsed += FrameTime(unscaled);
        co_await engine::NextFrame{};
        if (alive && !alive()) co_return;
        if (elapsed > duration) break;
    }
    write(to);
    if (callbackEnd) callbackEnd();
    co_await engine::NextFrame{};
}

}  // namespace org::quorvel::framework::utils
