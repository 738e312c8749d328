/*
 * Colours the button for its seat at Start, looking the player up by the authored id, and fires
 * the animator's trigger on Alarm. With no button, seat or material the colour is left alone, and
 * without an animator Alarm does nothing.
 */
#include "minigames/coins/StandWithButton.h"

#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "framework/progress/UserDataController.h"
#include "party/data/PlayersData.h"

namespace MiniGame::Coins {

void StandWithButton::Start() {
    _animator = GetComponent<engine::Animator>();
    const PlayerData* seat = UserDataController::Instance().GetPlayerData(_playerId);
    if (_button && seat)
        if (auto m = _button->material()) m->setColor(seat->Color);
}

void StandWithButton::Alarm() {
    if (!_animator) _animator = GetComponent<engine::Animator>();  // a win before the stand's first frame
    if (_animator) _animator->SetTrigger("alarm");
}

}  // namespace MiniGame::Coins
