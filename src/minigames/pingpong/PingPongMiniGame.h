#pragma once
// Ping-pong: each player guards the goal on their side of the arena, sliding along a short line
// in front of it. A ball in the goal costs a life and a new ball comes from the centre at once;
// a player out of lives falls and their goal turns into a white wall. Last one with lives wins.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "party/BaseMiniGame.h"

namespace MiniGame::PingPong {

class BallsSpawner;
class Goal;

class PingPongMiniGame : public BaseMiniGame {
public:
    // Lives a record without a positive count is played with.
    static constexpr int FALLBACK_LIVES = 3;

    // Authored.
    std::vector<Goal*> _goals;      // one per seat
    engine::Prefab _spherePrefab;   // fixed to every player at (0, 1, 0): what the ball bounces off
    float _playerSpeed = 10.0f;
    float _viewYaw = 0.0f;          // the camera's turn, so sticks walk the way the screen shows
    BallsSpawner* _ballsSpawner = nullptr;

    PingPongMiniGame();
    ~PingPongMiniGame() override;

    void Init(const MatchServices::Table& table) override;
    void InitPlayer(Player* player) override;
    void StartGame() override;
    void EndGame() override;
    void OnDestroy() override;

    void OnGoalTrigger(Goal* goal);

    Goal* GoalOf(const std::string& playerId) const;
    BallsSpawner* Spawner() const { return _ballsSpawner; }

private:
    std::vector<engine::Ref<Goal>> _subscribed;
};

}  // namespace MiniGame::PingPong
