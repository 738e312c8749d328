#pragma once
// Dodge: a tap jumps, from the ground only; the release does nothing.
#include "party/controls/BaseUserControl.h"

namespace MiniGame::Dodge {

class DodgeUserControl : public BaseUserControl {
public:
    static constexpr float JUMP_SPEED = 5.5f;
    // Feet this close to the floor, not rising, count as standing.
    static constexpr float GROUND_HEIGHT = 0.06f;

    void OnDown() override;
    void OnUp() override;
    bool IsGrounded() const;

private:
    void SitDown() {}
    void Jump();
};

}  // namespace MiniGame::Dodge
