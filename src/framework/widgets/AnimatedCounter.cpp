/*
 * Runs a displayed number towards a target and calls back on arrival. The long SetValue stores the
 * target, rate and callback, then a delayed call activates the object and raises isStart; from
 * there Update moves the value frame by frame. Show is the one place that changes currentValue and
 * the text together.
 */
#include "framework/widgets/AnimatedCounter.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace org::quorvel::framework::widgets {

void AnimatedCounter::Awake() {
    if (!textValue) textValue = GetComponent<engine::ui::Text>();
    Show(0.0f);
}

std::string AnimatedCounter::Format(float value) const {
    char buf[64];
    if (_type == AnimatedCounterType::Time) {
        const long long s = static_cast<long long>(value);
        // Fractions of a second are cut off and minutes do not roll into hours: 125.9 reads
        // "02:05", 3600 reads "60:00".
        std::snprintf(buf, sizeof buf, "%02lld:%02lld", s / 60, s % 60);
    } else {
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(value));
    }
    return _prefix + buf + _postfix;
}

void AnimatedCounter::Show(float value) {
    currentValue = value;
    if (textValue) textValue->setText(Format(value));
}

void AnimatedCounter::SetValue(float durationHide, float durationCounter, float value, std::function<void()> callback,
                               std::string prefix, std::string postfix) {
    _callback = std::move(callback);
    needValue = value;
    _prefix = std::move(prefix);
    _postfix = std::move(postfix);
    // A zero duration jumps at the first counting frame instead of dividing by zero.
    step = durationCounter > 0.0f ? std::fabs(value - currentValue) / durationCounter : INFINITY;
    isStart = false;
    Invoke("StartCounting", durationHide, [this] {
        gameObject()->SetActive(true);
        isStart = true;
    });
}

void AnimatedCounter::Update() {
    if (!isStart) return;
    if (currentValue != needValue) {
        const float move = step * engine::Time::deltaTime();
        // The clamp lands exactly on needValue, which the equality tests rely on. It also covers
        // an infinite step in a frame of zero length: the product is NaN, and fmin and fmax then
        // return the other operand.
        const float next = currentValue < needValue ? std::fmin(currentValue + move, needValue) : std::fmax(currentValue - move, needValue);
        Show(next);
    }
    if (currentValue == needValue) {
        isStart = false;
        // Moved out before the call, so a callback that starts a new count does not have its new
        // callback wiped.
        if (auto callback = std::move(_callback)) {
            _callback = nullptr;
            callback();
        }
    }
}

}  // namespace org::quorvel::framework::widgets
