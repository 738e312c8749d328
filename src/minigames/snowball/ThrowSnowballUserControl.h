#pragma once
// Walk with the stick, throw by touching it: each new push throws the hand's snowball where the
// figure then faces (the ball leaves the hand 0.07 s after the touch, time for the turn), then
// a 0.7 to 1 s reload. A hit figure is knocked down for a moment: no walking, no throwing.
#include <functional>

#include "party/controls/MoveUserControl.h"

class Player;

namespace MiniGame::ThrowSnowball {

class ThrowSnowballUserControl : public MoveUserControl {
public:
    static constexpr float THROW_DELAY = 0.07f;
    static constexpr float MIN_RELOAD = 0.7f;
    static constexpr float MAX_RELOAD = 1.0f;
    static const int THROW_HASH;

    // Told of each thrown ball's outcome: the figure it hit, or nothing.
    std::function<void(Player* thrower, Player* hit)> _onSnowball;

    void SetControl(UserControl* control, BaseMiniGame* miniGame) override;
    void OnDown() override;
    void OnChangeDirection(engine::Vector2 direction) override;
    void Update() override;

    void KnockDown(float seconds);
    bool IsDown() const { return _downLeft > 0.0f; }
    bool IsAvailableThrow() const { return _isAvailableThrow; }

private:
    void ThrowSnowball();
    void AvailableThrow() { _isAvailableThrow = true; }
    bool _isAvailableThrow = false;
    float _downLeft = 0.0f;
    engine::Vector2 _heldDirection;  // what the stick says while the figure is down
};

}  // namespace MiniGame::ThrowSnowball
