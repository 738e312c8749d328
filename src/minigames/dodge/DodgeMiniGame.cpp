/*
 * Runs the dodge match: the bar starts and stops with the game, and in fixed steps between start
 * and end the living players are tested against it. A touched player is knocked down and reported
 * to _endGameChecker, whose list of the living feeds the test and also keeps a player from going
 * out twice.
 */
#include "minigames/dodge/DodgeMiniGame.h"

#include <string>

#include "engine/core/GameObject.h"
#include "framework/log/Log.h"
#include "minigames/dodge/DodgeBar.h"
#include "minigames/dodge/DodgeBrain.h"
#include "minigames/dodge/DodgeUserControl.h"
#include "party/EndGameChecker.h"
#include "party/Player.h"
#include "party/data/PlayersData.h"

using namespace engine;

namespace MiniGame::Dodge {

void DodgeMiniGame::InitPlayer(Player* player) {
    if (!player) return;
    // Facing the pivot, so every seat sees the bar come from its side.
    Vector3 toCentre = -player->transform()->position();
    toCentre.y = 0.0f;
    // The flattened direction turns the figure about the vertical alone; a figure right on the
    // pivot has no direction to face and keeps its rotation.
    if (toCentre.sqrMagnitude() > 1e-6f) player->transform()->setRotation(Quaternion::LookRotation(toCentre));
    player->gameObject()->AddComponent<DodgeUserControl>();
}

void DodgeMiniGame::StartGame() {
    BaseMiniGame::StartGame();
    if (_bar) _bar->Run();
    else Log::E("DodgeMiniGame.StartGame", "bar is null, nothing to dodge");
}

void DodgeMiniGame::EndGame() {
    // Stop just clears the running flag, so the bar freezes at its current angle before the base
    // class ends the game.
    if (_bar) _bar->Stop();
    BaseMiniGame::EndGame();
}

std::unique_ptr<AutoplayBrain> DodgeMiniGame::CreateAutoplayBrain(const std::string& playerId) {
    return std::make_unique<DodgeBrain>(this, playerId);
}

void DodgeMiniGame::FixedUpdate() {
    // Touches before the start or after the end do not count, even if the bar overlaps a figure.
    if (!_endGameChecker || _endGameChecker->IsEndGame() || !_endGameChecker->IsStartGame()) return;
    if (!_bar) return;
    // A copy: a hit changes the living list.
    const std::vector<Player*> living = _endGameChecker->LivedPlayers();
    for (Player* p : living)
        if (p && _bar->Touches(p->transform()->position(), _bodyRadius)) OnBarHit(p);
}

void DodgeMiniGame::OnBarHit(Player* player) {
    if (!player || !player->Data() || !_endGameChecker) return;
    if (!_endGameChecker->GetPlayer(player->Data()->PlayerId)) return;  // already out
    player->Dead(_bar ? _bar->transform() : nullptr);
    _endGameChecker->PlayerToFinished(player->Data()->PlayerId, 1);
}

}  // namespace MiniGame::Dodge
