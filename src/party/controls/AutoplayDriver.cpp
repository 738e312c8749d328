/*
 * Produces random stick or button input for one seat. Step picks the method through the control
 * kind's table row, and an unknown kind leaves the state untouched.
 */
#include "party/controls/AutoplayDriver.h"

#include <cmath>

#include "engine/core/Random.h"
#include "party/controls/ControlKinds.h"

using namespace engine;

void AutoplayDriver::Step(UserControlType type, float dt) {
    if (const ControlKind* kind = FindControlKind(type)) (this->*(kind->autoplay))(dt);
}

void AutoplayDriver::StepJoystick(float dt) {
    _untilNext -= dt;
    // Clears a press that StepTap may have left behind, since both methods share the state.
    _pressed = false;
    if (_untilNext > 0.0f) return;
    const float angle = Random::Range(0.0f, 6.2831853f);
    _direction = {std::cos(angle), std::sin(angle)};
    _untilNext = Random::Range(MIN_TURN_SECONDS, MAX_TURN_SECONDS);
}

void AutoplayDriver::StepTap(float dt) {
    _untilNext -= dt;
    _direction = {};
    if (_pressed) {
        _untilRelease -= dt;
        // The release is checked before the next tap, so one step can end a press and start
        // another.
        if (_untilRelease <= 0.0f) _pressed = false;
    }
    if (_untilNext > 0.0f) return;
    _pressed = true;
    _untilRelease = HOLD_SECONDS;
    _untilNext = Random::Range(MIN_TAP_SECONDS, MAX_TAP_SECONDS);
}
