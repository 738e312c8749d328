#pragma once
// A casual snowball fighter: strolls about, and now and then lets go of the stick and flicks it
// at the nearest standing figure, a little off target.
#include <string>

#include "engine/core/Object.h"
#include "party/controls/AutoplayBrain.h"

namespace MiniGame::ThrowSnowball {

class ThrowSnowballMiniGame;

class SnowballBrain : public AutoplayBrain {
public:
    SnowballBrain(ThrowSnowballMiniGame* game, std::string playerId);

protected:
    void Think(float dt) override;

private:
    engine::Ref<ThrowSnowballMiniGame> _game;
    std::string _playerId;
    float _untilTurn = 0.0f;
    float _untilThrow;
    int _throwFrames = 0;  // >0: letting go, then the flick
};

}  // namespace MiniGame::ThrowSnowball
