/*
 * Runs the coins match. InitPlayer turns each player to the centre and listens to its press
 * control, StartGame sets the roulette going, and OnPlayerPress turns a valid press into a stand
 * alarm, a prize sent to the player and a score change. Players and stands are matched by player
 * id.
 */
#include "minigames/coins/CoinsMiniGame.h"

#include "engine/core/GameObject.h"
#include "framework/log/Log.h"
#include "minigames/coins/CoinsAutoplay.h"
#include "minigames/coins/CoinsUserControl.h"
#include "minigames/coins/Roulette.h"
#include "minigames/coins/RouletteElement.h"
#include "minigames/coins/StandWithButton.h"
#include "party/EndGameChecker.h"
#include "party/GameplayPlayerData.h"
#include "party/Player.h"
#include "party/data/PlayersData.h"

using namespace engine;

namespace MiniGame::Coins {

CoinsMiniGame::CoinsMiniGame() = default;
CoinsMiniGame::~CoinsMiniGame() = default;

void CoinsMiniGame::InitPlayer(Player* player) {
    if (!player) return;
    player->transform()->LookAt(Vector3::zero());
    auto* control = player->gameObject()->AddComponent<CoinsUserControl>();
    // The figures only stand and punch behind their stands.
    player->RemovePhysics();
    control->OnPress.Add(Callback<void(Player*)>(this, &CoinsMiniGame::OnPlayerPress));
    // Kept so that OnDestroy can take the listener off again.
    _coinsControls.emplace_back(control);
}

void CoinsMiniGame::StartGame() {
    BaseMiniGame::StartGame();
    if (_roulette) _roulette->Run();
    else Log::E("CoinsMiniGame.StartGame", "roulette is null");
}

StandWithButton* CoinsMiniGame::GetStand(const std::string& playerId) const {
    for (StandWithButton* stand : _stands)
        if (stand && stand->PlayerId() == playerId) return stand;
    return nullptr;
}

void CoinsMiniGame::OnPlayerPress(Player* player) {
    // A press with no prize to take ends here, before the stand reacts or the score moves.
    if (!player || !_roulette || !_roulette->IsStopped() || !_roulette->IsExistPrize()) return;
    if (player->Data())
        if (StandWithButton* stand = GetStand(player->Data()->PlayerId)) stand->Alarm();
    RouletteElement* prize = _roulette->MovePrizeTo(player->transform()->position());
    // The score can be negative: the scene's bomb is worth -3, so taking it lowers the total.
    if (prize && player->GameplayData()) player->GameplayData()->IncScore(prize->Score());
}

// The id is not needed, since seats differ only in the reaction time each brain draws for itself.
std::unique_ptr<AutoplayBrain> CoinsMiniGame::CreateAutoplayBrain(const std::string&) {
    return std::make_unique<CoinsAutoplay>(_roulette);
}

void CoinsMiniGame::OnDestroy() {
    // Held by handle: the bodies may go first when the scene unloads.
    const Callback<void(Player*)> listener(this, &CoinsMiniGame::OnPlayerPress);
    // The listener is rebuilt from the same object and method, which lets Remove match the one
    // added in InitPlayer. A control that no longer resolves is skipped.
    for (const auto& ref : _coinsControls)
        if (CoinsUserControl* c = ref.getEvenIfDying()) c->OnPress.Remove(listener);
    _coinsControls.clear();
    BaseMiniGame::OnDestroy();
}

}  // namespace MiniGame::Coins
