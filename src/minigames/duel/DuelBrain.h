#pragma once
// A casual duellist: heads for the nearest figure, a little off line, changes its mind every
// fraction of a second, and backs off toward the centre when it finds itself near the edge.
#include <string>

#include "engine/core/Object.h"
#include "party/controls/AutoplayBrain.h"

namespace MiniGame::Duel {

class DuelMiniGame;

class DuelBrain : public AutoplayBrain {
public:
    DuelBrain(DuelMiniGame* game, std::string playerId);

protected:
    void Think(float dt) override;

private:
    engine::Ref<DuelMiniGame> _game;
    std::string _playerId;
    float _untilThink = 0.0f;
    float _wobble = 0.0f;  // degrees off the straight line
    float _caution;        // how close to the edge it dares to go, as a share of the radius
};

}  // namespace MiniGame::Duel
