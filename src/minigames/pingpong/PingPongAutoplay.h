#pragma once
// Autoplay for one ping-pong seat, like a casual player: every few tenths of a second it looks
// where the ball will cross its line and heads there, misjudging more the farther the ball is,
// and now and then it does not look up at all. Between balls it drifts back to the middle.
#include <string>

#include "engine/math/Vector2.h"
#include "party/controls/AutoplayBrain.h"

namespace MiniGame::PingPong {

class PingPongMiniGame;

class PingPongAutoplay : public AutoplayBrain {
public:
    static constexpr float MIN_LOOK_SECONDS = 0.35f;
    static constexpr float MAX_LOOK_SECONDS = 0.7f;
    static constexpr float BASE_ERROR = 1.15f;        // units off, at the line itself
    static constexpr float ERROR_PER_SECOND = 1.0f;  // more per second the ball still has to fly
    static constexpr float MISSED_LOOK_CHANCE = 0.3f;
    static constexpr float CLOSE_ENOUGH = 0.2f;

    PingPongAutoplay(PingPongMiniGame& game, std::string playerId);

protected:
    void Think(float dt) override;

private:
    void Look();
    engine::Vector2 Stick() const;

    PingPongMiniGame& _game;
    std::string _playerId;
    float _untilLook = 0.0f;
    float _aim = 0.0f;       // where on the line it heads, along the line's own axis
    bool _hasAim = false;
};

}  // namespace MiniGame::PingPong
