/*
 * Turns the bar in fixed steps and answers whether a body touches the arm now and how long the arm
 * needs to reach a point. Run starts a still delay; after it FixedUpdate raises the speed to its
 * cap and advances the angle that the transform and the forecast share.
 */
#include "minigames/dodge/DodgeBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

using namespace engine;

namespace MiniGame::Dodge {

void DodgeBar::Run() {
    _running = true;
    _waitLeft = _startDelay;
}

void DodgeBar::FixedUpdate() {
    // A negative speed means not yet set; reading _startSpeed this late lets a value authored
    // after construction count.
    if (_speed < 0.0f) _speed = _startSpeed;
    if (!_running) return;
    const float dt = Time::deltaTime();
    if (_waitLeft > 0.0f) {
        _waitLeft -= dt;
        return;
    }
    _speed = std::min(_speed + _acceleration * dt, _maxSpeed);
    _angle = std::fmod(_angle + _speed * dt, 360.0f);
    transform()->setLocalEulerAngles(Vector3(0.0f, _angle, 0.0f));
}

bool DodgeBar::Touches(Vector3 feet, float bodyRadius) const {
    if (feet.y >= Top()) return false;
    const Vector3 pivot = transform()->position();
    Vector3 along = transform()->right();
    along.y = 0.0f;
    along = along.normalized();
    Vector3 d = feet - pivot;
    d.y = 0.0f;
    // Clamping at 0 keeps it a single arm: a body behind the pivot is measured to the pivot, one
    // beyond the end to the tip.
    const float t = std::clamp(Vector3::Dot(d, along), 0.0f, _length);
    const Vector3 closest = along * t;
    return (d - closest).magnitude() < bodyRadius + _radius;
}

float DodgeBar::SecondsUntilOver(Vector3 point) const {
    const float speed = std::max(_speed, _startSpeed);
    if (speed <= 0.0f) return 1e9f;
    const Vector3 d = point - transform()->position();
    // The bar's right vector at angle a about y points at (cos a, -sin a) in (x, z).
    const float pointAngle = std::atan2(-d.z, d.x) * Mathf::Rad2Deg;
    float gap = std::fmod(pointAngle - _angle, 360.0f);
    // Counts forward only: bar at 350 and point at 10 give -340, so 20 degrees to go.
    if (gap < 0.0f) gap += 360.0f;
    // gap = speed t + acceleration t^2 / 2, below the top speed.
    const float wait = _running ? std::max(_waitLeft, 0.0f) : 0.0f;
    const float a = _running && speed < _maxSpeed ? _acceleration : 0.0f;
    if (a <= 1e-6f) return wait + gap / speed;
    // Speed 80, acceleration 7 and gap 90 give about 1.07 s, against 1.125 s without acceleration.
    return wait + (-speed + std::sqrt(speed * speed + 2.0f * a * gap)) / a;
}

}  // namespace MiniGame::Dodge
