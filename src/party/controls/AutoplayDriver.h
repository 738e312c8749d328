#pragma once
// Random input for one seat while autoplay is on: a joystick seat heads a new random way every
// 0.5 to 1.5 s, a tap seat taps every 0.2 to 1.0 s. Draws from the engine's shared generator,
// so a seeded run plays the same match again.
#include "engine/math/Vector2.h"
#include "party/data/MiniGameData.h"

class AutoplayDriver {
public:
    static constexpr float MIN_TURN_SECONDS = 0.5f;
    static constexpr float MAX_TURN_SECONDS = 1.5f;
    static constexpr float MIN_TAP_SECONDS = 0.2f;
    static constexpr float MAX_TAP_SECONDS = 1.0f;
    static constexpr float HOLD_SECONDS = 0.1f;  // a tap is held this long, shorter than any gap

    // Advances by dt seconds of game time, as a seat of the given kind plays.
    void Step(UserControlType type, float dt);
    void StepJoystick(float dt);
    void StepTap(float dt);

    engine::Vector2 Direction() const { return _direction; }
    bool Pressed() const { return _pressed; }

private:
    float _untilNext = 0.0f;  // the first turn or tap comes at once
    float _untilRelease = 0.0f;
    engine::Vector2 _direction;
    bool _pressed = false;
};
