/*
 * Counts down the travel to the next boundary and ticks when it is used up.
 */
#include "menus/spin/SpinArrow.h"

#include "framework/sound/SoundsController.h"

void SpinArrow::Init(int segments) {
    _stepAngle = 360.0f / static_cast<float>(segments > 0 ? segments : 1);
    _left = _stepAngle / 2.0f;
}

bool SpinArrow::Check(float d) {
    _left -= d;
    if (_left > 0) return false;
    // Adding the step keeps the overshoot: with a step of 45, 2 left and 5 travelled give -3 + 45
    // = 42.
    _left += _stepAngle;
    ++_ticks;
    if (_tweener.IsActive()) _tweener.Kill(true);
    _tweener = engine::tween::PunchRotation(transform(), {0, 0, KICK_DEGREES}, KICK_SECONDS, 0, 1.0f);
    org::quorvel::framework::services::SoundsController::Play(org::quorvel::framework::services::SoundId::SPIN_ARROW);
    return true;
}
