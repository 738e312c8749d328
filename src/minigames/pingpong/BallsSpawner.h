#pragma once
// Serves the ping-pong balls from the centre of the arena: the first a second after the start,
// each next one the moment a goal is scored, in a random whole-degree direction.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace MiniGame::PingPong {

class Ball;

class BallsSpawner : public engine::Component {
public:
    static constexpr float BALL_SPEED = 7.0f;
    static constexpr float FIRST_BALL_DELAY = 1.0f;

    // Authored.
    engine::Prefab _ballPrefab;

    void Run();
    // Cancels a ball still to come; the one in play keeps flying.
    void Stop();
    void AddedBall();

    void Awake() override;

    // The ball served last, while it exists.
    Ball* CurrentBall() const { return _currentBall.get(); }

private:
    engine::Ref<Ball> _currentBall;
};

}  // namespace MiniGame::PingPong
