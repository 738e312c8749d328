/*
 * Moves one turn through its phases, one Step per frame. When a phase is over, Step falls through
 * to the next in the same call, so no frame is lost between speeding up, coasting and snapping.
 */
#include "menus/spin/SpinTurn.h"

#include <algorithm>
#include <cmath>

SpinTurn::SpinTurn(float topSpeed, float runSeconds, float startAngle, int segments)
    : _phase(Phase::SpeedUp), _topSpeed(topSpeed), _runSeconds(runSeconds), _angle(startAngle),
      _segments(std::max(1, segments)) {}

float SpinTurn::Normalized(float angle) {
    float a = std::fmod(angle, 360.0f);
    // fmod keeps the sign of its input, so -30 needs the extra turn to become 330.
    return a < 0 ? a + 360.0f : a;
}

float SpinTurn::SnapTarget(float angle, int segments) {
    const int c = 360 / std::max(1, segments);
    const float a = Normalized(angle);
    // With 8 segments c is 45: an angle of 100 lies in segment 2, and the target is 2.5 * 45 =
    // 112.5.
    return (std::floor(a / static_cast<float>(c)) + 0.5f) * static_cast<float>(c);
}

float SpinTurn::Step(float dt) {
    switch (_phase) {
        case Phase::SpeedUp:
            if (_t <= _runSeconds) {
                _speed = std::min(_topSpeed, _speed + SPEED_UP * dt);
                _angle += _speed;
                _t += dt;
                return _speed;
            }
            _phase = Phase::SlowDown;
            [[fallthrough]];
        case Phase::SlowDown:
            if (_speed > 0) {
                _speed -= SLOW_DOWN * dt;
                _angle += _speed;
                return _speed;
            }
            _phase = Phase::Snap;
            // Both ends are taken within one turn, so the glide covers the short way to the middle
            // and does not unwind earlier turns.
            _snapFrom = Normalized(_angle);
            _snapTo = SnapTarget(_angle, _segments);
            _t = 0;
            [[fallthrough]];
        case Phase::Snap:
            if (_t < SNAP_SECONDS) {
                const float f = std::clamp(_t / SNAP_SECONDS, 0.0f, 1.0f);
                _angle = _snapFrom + (_snapTo - _snapFrom) * f;
                _t += dt;
                return 0;
            }
            // Set outright, because the last glide frame usually falls short of the target.
            _angle = _snapTo;
            _phase = Phase::Done;
            return 0;
        case Phase::Done:
            return 0;
    }
    return 0;
}
