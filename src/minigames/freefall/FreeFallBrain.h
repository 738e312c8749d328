#pragma once
// A casual skydiver: looks at the next trap coming up, picks a gap, steers for it a human moment
// late and a little off, and dives once it is there. Sometimes it looks too late.
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "party/controls/AutoplayBrain.h"

namespace MiniGame::FreeFall {

class FreeFallMiniGame;

class FreeFallBrain : public AutoplayBrain {
public:
    static constexpr float BODY_MIDDLE = 0.9f;  // up the figure from its feet

    FreeFallBrain(FreeFallMiniGame* game, std::string playerId);

protected:
    void Think(float dt) override;

private:
    engine::Ref<FreeFallMiniGame> _game;
    std::string _playerId;
    float _untilThink = 0.0f;
    float _sight;              // how long before a trap it notices it, in seconds
    engine::Vector2 _goal;
    bool _hasGoal = false;
    const void* _goalTrap = nullptr;
};

}  // namespace MiniGame::FreeFall
