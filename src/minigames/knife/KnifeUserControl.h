#pragma once
// A player's throwing hand: a press throws the knife shortly after the throw animation starts;
// presses during the next half second are ignored, not queued.
#include "engine/core/Callback.h"
#include "party/controls/BaseUserControl.h"

namespace MiniGame::KnifesHit {

class KnifeUserControl : public BaseUserControl {
public:
    KnifeUserControl();

    const int THROW_HASH;
    static constexpr float THROW_DELAY = 0.07f;
    static constexpr float RELOAD_SECONDS = 0.5f;

    // Once per thrown knife: its thrower and whether it stuck.
    engine::Event<Player*, bool> OnKnifeSuccess;

    void SetControl(UserControl* control, BaseMiniGame* miniGame) override;
    void OnDown() override;

    bool IsAvailableThrow() const { return _isAvailableThrow; }

private:
    void ThrowKnife();
    void AvailableThrow() { _isAvailableThrow = true; }
    void KnifeCollision(bool success);

    bool _isAvailableThrow = false;
};

}  // namespace MiniGame::KnifesHit
