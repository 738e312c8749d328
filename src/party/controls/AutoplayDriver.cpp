#include "party/controls/AutoplayDriver.h"

#include <cmath>

#include "engine/core/Random.h"

using namespace engine;

void AutoplayDriver::Step(UserControlType type, float dt) {
    _untilNext -= dt;
    if (type == UserControlType::JOYSTICK) {
        _pressed = false;
        if (_untilNext > 0.0f) return;
        const float angle = Random::Range(0.0f, 6.2831853f);
        _direction = {std::cos(angle), std::sin(angle)};
        _untilNext = Random::Range(MIN_TURN_SECONDS, MAX_TURN_SECONDS);
    } else if (type == UserControlType::TAP_BUTTON) {
        _direction = {};
        if (_pressed) {
            _untilRelease -= dt;
            if (_untilRelease <= 0.0f) _pressed = false;
        }
        if (_untilNext > 0.0f) return;
        _pressed = true;
        _untilRelease = HOLD_SECONDS;
        _untilNext = Random::Range(MIN_TAP_SECONDS, MAX_TAP_SECONDS);
    }
}
