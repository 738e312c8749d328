#pragma once
// Coins roulette: the players stand round the roulette behind their stands; the first press after
// it stops takes the prize shown and its score. Presses at any other time only punch. The timer
// ends the match and the scores rank it.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "party/BaseMiniGame.h"

namespace MiniGame::Coins {

class CoinsUserControl;
class Roulette;
class StandWithButton;

class CoinsMiniGame : public BaseMiniGame {
public:
    // Authored.
    Roulette* _roulette = nullptr;
    std::vector<StandWithButton*> _stands;

    CoinsMiniGame();
    ~CoinsMiniGame() override;

    void InitPlayer(Player* player) override;
    void StartGame() override;
    std::unique_ptr<AutoplayBrain> CreateAutoplayBrain(const std::string& playerId) override;
    void OnDestroy() override;

    void OnPlayerPress(Player* player);
    StandWithButton* GetStand(const std::string& playerId) const;
    void PlayerTake(Player*) {}

private:
    std::vector<engine::Ref<CoinsUserControl>> _coinsControls;
};

}  // namespace MiniGame::Coins
