#pragma once
// A casual painter: walks to a tile that is not its own yet, near it and a little at random,
// glancing at the floor again every fraction of a second.
#include <string>

#include "engine/core/Object.h"
#include "party/controls/AutoplayBrain.h"

namespace MiniGame::ChangeColor {

class ChangeColorMiniGame;

class ChangeColorBrain : public AutoplayBrain {
public:
    ChangeColorBrain(ChangeColorMiniGame* game, std::string playerId);

protected:
    void Think(float dt) override;

private:
    engine::Ref<ChangeColorMiniGame> _game;
    std::string _playerId;
    int _goal = -1;
    float _untilThink = 0.0f;
};

}  // namespace MiniGame::ChangeColor
