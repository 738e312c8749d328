#pragma once
// The pointer over the wheel: it counts the wheel's travel and kicks back with a tick at every
// segment boundary that passes under it.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

class SpinArrow : public engine::Component {
public:
    static constexpr float KICK_DEGREES = -40.0f;
    static constexpr float KICK_SECONDS = 0.7f;

    // n segments: a tick every 360 / n degrees, the first after half of that (the wheel starts
    // with the pointer in the middle of a segment).
    void Init(int segments);
    // d degrees of travel this frame; true when a boundary passed.
    bool Check(float d);

    int ticks() const { return _ticks; }

private:
    float _left = 0;
    float _stepAngle = 360;
    int _ticks = 0;
    engine::tween::Tween _tweener;
};
