#pragma once
// A player's hand on the roulette button: every press punches, and the game hears of it.
#include "engine/core/Callback.h"
#include "party/controls/BaseUserControl.h"

namespace MiniGame::Coins {

class CoinsUserControl : public BaseUserControl {
public:
    CoinsUserControl();

    const int PUNCH_HASH;

    engine::Event<Player*> OnPress;

    void OnDown() override;
};

}  // namespace MiniGame::Coins
