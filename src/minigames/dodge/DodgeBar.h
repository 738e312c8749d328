#pragma once
// The sweeping bar: a long low arm turning about its pivot, its free end sweeping the arena,
// faster and faster. One arm, so no two figures standing apart are ever swept in the same step. It hits nothing by itself; the game asks it who it touches.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace MiniGame::Dodge {

class DodgeBar : public engine::Component {
public:
    // Authored.
    float _startSpeed = 80.0f;    // degrees per second
    float _acceleration = 7.0f;   // degrees per second, per second
    float _maxSpeed = 900.0f;
    float _length = 6.0f;         // from the pivot to the free end
    float _radius = 0.16f;        // the bar's thickness
    float _height = 0.35f;        // of the bar's axis above the floor

    float _startDelay = 1.0f;     // seconds of stillness after the start, to see it coming

    void Run();
    void Stop() { _running = false; }
    void FixedUpdate() override;

    bool IsRunning() const { return _running; }
    float Speed() const { return _speed; }
    float Angle() const { return _angle; }
    // Top of the bar: feet above it pass over.
    float Top() const { return _height + _radius; }
    // Whether a body standing at `feet` with radius `bodyRadius` touches the bar.
    bool Touches(engine::Vector3 feet, float bodyRadius) const;
    // Seconds until the arm reaches the point's angle, speeding up as it does.
    float SecondsUntilOver(engine::Vector3 point) const;

private:
    float _speed = -1.0f;  // starts at _startSpeed on the first step
    float _angle = 0.0f;
    float _waitLeft = 0.0f;
    bool _running = false;
};

}  // namespace MiniGame::Dodge
