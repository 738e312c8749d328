/*
 * Opens the PingPong scene for a test and gives short ways to reach goals, count lives, list the
 * balls in play and add a ball. Load opens the scene without starting play, so a test can look at
 * the arena first; Start does the same and then begins the match. Reading a goal needs the game
 * pointer that these two set. Serve only creates a ball, so the caller must run frames before it
 * flies.
 */
#pragma once
// A ping-pong match on the real scene.
#include "minigames/pingpong/Ball.h"
#include "minigames/pingpong/BallsSpawner.h"
#include "minigames/pingpong/Goal.h"
#include "minigames/pingpong/PingPongContent.h"
#include "minigames/pingpong/PingPongMiniGame.h"
#include "minigames/pingpong/PlayerMoveBorder.h"
#include "party/GameplayPlayerData.h"
#include "party/controls/MoveUserControl.h"
#include "support/MiniGameMatch.h"

namespace pingpong_test {

using namespace engine;
using MiniGame::PingPong::Ball;
using MiniGame::PingPong::BallsSpawner;
using MiniGame::PingPong::Goal;
using MiniGame::PingPong::PingPongMiniGame;
using MiniGame::PingPong::PlayerMoveBorder;

inline MiniGameData PingPongRecord() { return MiniGameMatch::ShippedRecord("PingPong"); }

struct PingPongMatch : MiniGameMatch {
    PingPongMiniGame* game = nullptr;

    void Load(int players, const MiniGameData& record = PingPongRecord(),
              const std::function<void(PingPongMiniGame*)>& prepare = {}) {
        game = Open<PingPongMiniGame>("PingPong", players, record, prepare);
        ASSERT_NE(game, nullptr);
    }
    void Start(int players, const MiniGameData& record = PingPongRecord()) {
        Load(players, record);
        if (game) game->StartGame();
    }
    Goal* GoalOf(int seat) const { return game->GoalOf(SeatId(seat)); }
    // -1 stands for a seat the checker has no data for, which keeps it apart from a player at 0
    // lives.
    int Lives(int seat) const {
        const GameplayPlayerData* d = Checker().GetGameplayPlayerData(SeatId(seat));
        return d ? d->Lives : -1;
    }
    static std::vector<Ball*> LiveBalls() {
        std::vector<Ball*> out;
        for (const auto& go : Engine::Get().objects())
            if (go && Object::IsValid(go.get()) && go->activeInHierarchy())
                if (auto* b = go->GetComponent<Ball>()) out.push_back(b);
        return out;
    }
    // A ball of the arena's own template at `at` (ball height), flying along `direction`.
    static Ball* Serve(Vector3 at, Vector3 direction) {
        GameObject* go = content::pingpong::BallTemplate().Instantiate(
            Vector3(at.x, content::pingpong::BALL_HEIGHT, at.z), Quaternion::identity());
        auto* b = go->GetComponent<Ball>();
        b->SetDirection(direction.normalized(), BallsSpawner::BALL_SPEED);
        return b;
    }
    // Runs frames until `done` or `seconds` of game time pass; true when done.
    static bool RunUntil(const std::function<bool()>& done, float seconds) {
        // Sixty frames count as a second, so 2.0 allows 120. The condition is asked before each
        // frame and once more after the last, so one met by the final frame still counts.
        for (int f = 0; f < static_cast<int>(seconds * 60.0f); ++f) {
            if (done()) return true;
            Run(1);
        }
        return done();
    }
};

}  // namespace pingpong_test
