#pragma once
// Dodge: a bar sweeps round the arena faster and faster and every figure must jump it; a figure
// the bar touches is knocked down and out. The last one standing wins.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "party/BaseMiniGame.h"

namespace MiniGame::Dodge {

class DodgeBar;

class DodgeMiniGame : public BaseMiniGame {
public:
    // Authored.
    DodgeBar* _bar = nullptr;
    float _bodyRadius = 0.3f;

    void InitPlayer(Player* player) override;
    void StartGame() override;
    void EndGame() override;
    std::unique_ptr<AutoplayBrain> CreateAutoplayBrain(const std::string& playerId) override;
    void FixedUpdate() override;

    DodgeBar* Bar() const { return _bar; }
    // A bar touch: knocks the figure down and finishes its player, once.
    void OnBarHit(Player* player);

private:
    bool _warnedNoBar = false;
};

}  // namespace MiniGame::Dodge
