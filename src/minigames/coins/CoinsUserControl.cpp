#include "minigames/coins/CoinsUserControl.h"

#include "engine/anim/Animator.h"
#include "party/Ragdoll.h"

namespace MiniGame::Coins {

CoinsUserControl::CoinsUserControl() : PUNCH_HASH(engine::Animator::StringToHash("punch")) {}

void CoinsUserControl::OnDown() {
    // No cool-down: a mashed button punches every time.
    if (_ragdoll) _ragdoll->SetAnimation(PUNCH_HASH, true);
    OnPress.Invoke(_player);
}

}  // namespace MiniGame::Coins
