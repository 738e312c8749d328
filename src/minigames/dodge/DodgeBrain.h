#pragma once
// A casual dodger: watches the bar come, and jumps when it looks close, a human reaction late or
// early; now and then it misjudges badly.
#include <string>

#include "engine/core/Object.h"
#include "party/controls/AutoplayBrain.h"

namespace MiniGame::Dodge {

class DodgeMiniGame;

class DodgeBrain : public AutoplayBrain {
public:
    DodgeBrain(DodgeMiniGame* game, std::string playerId);

protected:
    void Think(float dt) override;

private:
    void PickLead();
    engine::Ref<DodgeMiniGame> _game;
    std::string _playerId;
    float _lead = 0.3f;      // seconds before the bar arrives it means to jump
    float _lastGap = 1e9f;
};

}  // namespace MiniGame::Dodge
