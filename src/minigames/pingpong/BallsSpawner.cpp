/*
 * Launches balls from this object's position and remembers the latest one in _currentBall. Run and
 * Stop reach the delayed serve by the name Awake binds, while a direct call to AddedBall serves at
 * once.
 */
#include "minigames/pingpong/BallsSpawner.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "framework/log/Log.h"
#include "minigames/pingpong/Ball.h"

using namespace engine;

namespace MiniGame::PingPong {

void BallsSpawner::Awake() { BindOperation("AddedBall", [this] { AddedBall(); }); }

void BallsSpawner::Run() { Invoke("AddedBall", FIRST_BALL_DELAY); }

void BallsSpawner::Stop() { CancelInvoke("AddedBall"); }

void BallsSpawner::AddedBall() {
    if (!_ballPrefab) {
        Log::E("BallsSpawner.AddedBall", "ballPrefab is null");
        return;
    }
    // An angle of 90 gives about (0, 0, 1): y stays 0, so the ball flies flat.
    const float a = static_cast<float>(Random::Range(0, 360)) * Mathf::Deg2Rad;
    const Vector3 direction = Vector3(std::cos(a), 0.0f, std::sin(a)).normalized();
    GameObject* go = _ballPrefab.Instantiate(transform()->position(), Quaternion::identity(), transform());
    Ball* ball = go ? go->GetComponent<Ball>() : nullptr;
    if (!ball) {
        Log::E("BallsSpawner.AddedBall", "ballPrefab without Ball");
        // Without a Ball the new object is removed and _currentBall keeps its old value.
        if (go) Object::Destroy(go);
        return;
    }
    ball->SetDirection(direction, BALL_SPEED);
    _currentBall = ball;
}

}  // namespace MiniGame::PingPong
