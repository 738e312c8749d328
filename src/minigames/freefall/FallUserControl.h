#pragma once
// The stick steers the falling character sideways; with the stick let go it dives a little
// faster. Walking's direction handling is kept, its stepping is replaced.
#include "party/controls/MoveUserControl.h"

namespace MiniGame::FreeFall {

class PlayerItem;

class FallUserControl : public MoveUserControl {
public:
    float _diveFactor = 1.15f;
    float _halfWidth = 5.5f;

    void OnChangeDirection(engine::Vector2 direction) override;
    void FixedUpdate() override;
    // The shaft's speed now; the character eases to it (or to its dive).
    void SetShaftSpeed(float speed);
    bool IsDiving() const { return Direction().sqrMagnitude() < 1e-4f; }

private:
    PlayerItem* Item();
    float _shaftSpeed = 0.0f;
};

}  // namespace MiniGame::FreeFall
