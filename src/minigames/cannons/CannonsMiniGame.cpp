/*
 * Ties the players, the cannon spawner and the end-of-game checker together for a match.
 * InitPlayer gives a body its walking control and listens for its death, which OnPlayerDead passes
 * on to the checker. Starting and ending the game run and stop the spawner's waves. The death
 * listeners outlast EndGame and come off in OnDestroy.
 */
#include "minigames/cannons/CannonsMiniGame.h"

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "minigames/cannons/Bullet.h"
#include "minigames/cannons/CannonsBrain.h"
#include "framework/log/Log.h"
#include "minigames/cannons/CannonsSpawner.h"
#include "party/EndGameChecker.h"
#include "party/Player.h"
#include "party/controls/MoveUserControl.h"
#include "party/data/PlayersData.h"

using namespace engine;

namespace MiniGame::Cannons {

CannonsMiniGame::CannonsMiniGame() = default;
CannonsMiniGame::~CannonsMiniGame() = default;

void CannonsMiniGame::InitPlayer(Player* player) {
    if (!player) return;
    player->gameObject()->AddComponent<MoveUserControl>();
    player->OnDead.Add(Callback<void(Player*)>(this, &CannonsMiniGame::OnPlayerDead));
    _players.emplace_back(player);
}

void CannonsMiniGame::StartGame() {
    if (IsStart()) return;  // a second start would run a second spawner cycle
    BaseMiniGame::StartGame();
    if (_cannonsSpawner) _cannonsSpawner->Run();
    else Log::E("CannonsMiniGame.StartGame", "cannonsSpawner is null");
}

void CannonsMiniGame::EndGame() {
    BaseMiniGame::EndGame();
    if (_cannonsSpawner) _cannonsSpawner->Stop();
}

void CannonsMiniGame::OnPlayerDead(Player* player) {
    if (!player || !player->Data() || !_endGameChecker) return;
    _endGameChecker->PlayerToFinished(player->Data()->PlayerId, 1);
}

std::unique_ptr<AutoplayBrain> CannonsMiniGame::CreateAutoplayBrain(const std::string& playerId) {
    return std::make_unique<CannonsBrain>(this, playerId);
}

// Searches the scene on each call instead of keeping a list, so callers should fetch the result
// once per use.
std::vector<Bullet*> CannonsMiniGame::Balls() const { return FindObjectsOfType<Bullet>(); }

void CannonsMiniGame::OnDestroy() {
    BaseMiniGame::OnDestroy();
    // Built from the same object and method as in InitPlayer, so that Remove can match it. Bodies
    // already being destroyed are included, since they may still hold the handler.
    const Callback<void(Player*)> handler(this, &CannonsMiniGame::OnPlayerDead);
    for (const auto& ref : _players)
        if (Player* p = ref.getEvenIfDying()) p->OnDead.Remove(handler);
    _players.clear();
}

}  // namespace MiniGame::Cannons
