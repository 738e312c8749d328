/*
 * Keeps a target coordinate in _aim and turns it into a stick push on each Think. Look refreshes
 * the target when the timer runs out; Stick compares it with the player's current position every
 * time, so steering goes on between looks. Until a first look succeeds the stick stays at rest.
 */
#include "minigames/pingpong/PingPongAutoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "minigames/pingpong/Ball.h"
#include "minigames/pingpong/BallsSpawner.h"
#include "minigames/pingpong/Goal.h"
#include "minigames/pingpong/PingPongMiniGame.h"
#include "party/Player.h"

using namespace engine;

namespace MiniGame::PingPong {
namespace {

// The line runs along x when it is wider than it is deep, else along z.
bool AlongX(const Rect& r) { return r.width >= r.height; }
float Along(const Rect& r, Vector3 p) { return AlongX(r) ? p.x : p.z; }

}  // namespace

PingPongAutoplay::PingPongAutoplay(PingPongMiniGame& game, std::string playerId)
    : _game(game), _playerId(std::move(playerId)) {}

void PingPongAutoplay::Look() {
    const Goal* goal = _game.GoalOf(_playerId);
    const Player* player = _game.GetPlayer(_playerId);
    if (!goal || !player) return;
    // The old _aim stays in force, and the next chance comes only after a full new interval.
    if (Random::value() < MISSED_LOOK_CHANCE) return;  // eyes elsewhere this time
    const Rect line = goal->MoveRect();
    const float middle = Along(line, Vector3(line.center().x, 0.0f, line.center().y));
    const Ball* ball = _game.Spawner() ? _game.Spawner()->CurrentBall() : nullptr;
    const Vector3 f = goal->transform()->forward();
    // Forward points into the court, so an approaching ball has a negative dot product: direction
    // (-0.8, 0, 0.6) at speed 7 towards a goal facing (1, 0, 0) closes at 5.6.
    const float closing = ball ? -Vector3::Dot(ball->Direction(), f) * ball->Speed() : 0.0f;
    // The limit also keeps the division below away from zero.
    if (!ball || closing <= 0.5f) {
        _aim = middle + Random::Range(-0.8f, 0.8f);
        _hasAim = true;
        return;
    }
    // Straight on to the line, ignoring any wall it may bounce off first.
    const Vector3 b = ball->transform()->position();
    const Vector3 onLine = player->transform()->position();
    const float gap = Vector3::Dot(b - onLine, f);
    const float seconds = std::max(0.0f, gap / closing);
    const Vector3 cross = b + ball->Direction() * (ball->Speed() * seconds);
    const float error = BASE_ERROR + ERROR_PER_SECOND * seconds;
    const float lo = AlongX(line) ? line.xMin() : line.yMin();
    const float hi = AlongX(line) ? line.xMax() : line.yMax();
    // From the centre to a line at x = -5.9, that ball needs about 1.05 s and crosses at z = 4.4;
    // an error of up to 2.2 either way is added before the clamp to 3.4.
    _aim = std::clamp(Along(line, cross) + Random::Range(-error, error), lo, hi);
    _hasAim = true;
}

void PingPongAutoplay::Think(float dt) {
    _untilLook -= dt;
    if (_untilLook <= 0.0f) {
        _untilLook = Random::Range(MIN_LOOK_SECONDS, MAX_LOOK_SECONDS);
        Look();
    }
    Steer(Stick());
}

Vector2 PingPongAutoplay::Stick() const {
    const Goal* goal = _game.GoalOf(_playerId);
    const Player* player = _game.GetPlayer(_playerId);
    if (!_hasAim || !goal || !player) return {};
    const Rect line = goal->MoveRect();
    const float delta = _aim - Along(line, player->transform()->position());
    if (std::fabs(delta) < CLOSE_ENOUGH) return {};
    // Full push from one unit away and less when nearer: a delta of -0.5 pushes by -0.5.
    const float push = std::copysign(std::min(1.0f, std::fabs(delta)), delta);
    const Vector3 world = AlongX(line) ? Vector3(push, 0.0f, 0.0f) : Vector3(0.0f, 0.0f, push);
    // The stick is read turned by the camera's yaw; turn the wish back.
    const Vector3 stick = Quaternion::Euler(0.0f, -_game._viewYaw, 0.0f) * world;
    return {stick.x, stick.z};
}

}  // namespace MiniGame::PingPong
