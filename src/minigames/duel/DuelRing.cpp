/*
 * Shrinks the radius while running and keeps the drawn ring and the floor collider in step with
 * it. Stop only pauses: a later Run continues from the same elapsed time.
 */
#include "minigames/duel/DuelRing.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

using namespace engine;

namespace MiniGame::Duel {

void DuelRing::Update() {
    if (!_running) return;
    _elapsed += Time::deltaTime();
    // With the default values, 35 s gives t = (35 - 10) / 50 = 0.5 and a radius of 3.8. A shrink
    // time of zero skips the hold and goes straight to the end radius.
    const float t = _shrinkSeconds > 0.0f ? std::clamp((_elapsed - _holdSeconds) / _shrinkSeconds, 0.0f, 1.0f) : 1.0f;
    SetRadius(_startRadius + (_endRadius - _startRadius) * t);
}

void DuelRing::SetRadius(float radius) {
    _radius = std::max(radius, 0.0f);
    if (_visual) {
        Vector3 s = _visual->localScale();
        _visual->setLocalScale(Vector3(_radius, s.y, _radius));
    }
    if (_floor) {
        Vector3 size = _floor->size();
        _floor->setSize(Vector3(_radius * 2.0f, size.y, _radius * 2.0f));
    }
}

bool DuelRing::IsOutside(Vector3 point) const {
    Vector3 d = point - transform()->position();
    d.y = 0.0f;
    return d.magnitude() > Radius();
}

}  // namespace MiniGame::Duel
