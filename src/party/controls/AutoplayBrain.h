#pragma once
// A mini-game's own autoplay for one seat, for games where random input makes no real match: it
// watches the game and plays like a casual player (late, sometimes wrong). The game hands one out
// per seat (BaseMiniGame.CreateAutoplayBrain); seats without one keep the random driver.
#include "engine/math/Vector2.h"

class AutoplayBrain {
public:
    static constexpr float HOLD_SECONDS = 0.1f;  // a tap is held this long

    virtual ~AutoplayBrain() = default;

    // Advances by dt seconds of game time.
    void Step(float dt) {
        if (_hold > 0.0f) _hold -= dt;
        Think(dt);
        _pressed = _hold > 0.0f;
    }

    engine::Vector2 Direction() const { return _direction; }
    bool Pressed() const { return _pressed; }

protected:
    virtual void Think(float dt) = 0;
    // Presses the button; false while the last tap is still held or was let go only this frame.
    bool Tap() {
        if (_pressed || _hold > 0.0f) return false;
        _hold = HOLD_SECONDS;
        return true;
    }
    void Steer(engine::Vector2 direction) { _direction = direction; }

private:
    engine::Vector2 _direction;
    bool _pressed = false;
    float _hold = 0.0f;
};
