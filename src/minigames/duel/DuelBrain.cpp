/*
 * Picks a new stick direction at random intervals: well inside the ring it heads for the closest
 * living figure, farther out it turns back to the centre. Between decisions Think returns without
 * touching the stick.
 */
#include "minigames/duel/DuelBrain.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "minigames/duel/DuelMiniGame.h"
#include "minigames/duel/DuelRing.h"
#include "party/Player.h"

using namespace engine;

namespace MiniGame::Duel {

DuelBrain::DuelBrain(DuelMiniGame* game, std::string playerId)
    : _game(game), _playerId(std::move(playerId)), _caution(Random::Range(0.5f, 0.75f)) {}

void DuelBrain::Think(float dt) {
    _untilThink -= dt;
    if (_untilThink > 0.0f) return;
    _untilThink = Random::Range(0.25f, 0.7f);  // a human second thought
    DuelMiniGame* game = _game.get();
    Player* me = game ? game->GetPlayer(_playerId) : nullptr;
    if (!me || !game->GetEndGameChecker()) {
        Steer(engine::Vector2());
        return;
    }
    const Vector3 at = me->transform()->position();
    const Vector3 centre = game->Ring() ? game->Ring()->transform()->position() : Vector3::zero();
    const float radius = game->Ring() ? game->Ring()->Radius() : 6.0f;
    Vector3 goal = centre;
    Vector3 fromCentre = at - centre;
    fromCentre.y = 0.0f;
    // The limit follows the current radius: with a caution of 0.6 it hunts within 3.6 of the
    // centre at radius 6, but only within 1.2 at radius 2. With no other figure alive the goal
    // stays the centre.
    if (fromCentre.magnitude() < radius * _caution) {
        float best = std::numeric_limits<float>::max();
        for (Player* other : game->GetEndGameChecker()->LivedPlayers()) {
            if (other == me) continue;
            const float d = Vector3::Distance(other->transform()->position(), at);
            if (d < best) {
                best = d;
                goal = other->transform()->position();
            }
        }
    }
    Vector3 to = goal - at;
    to.y = 0.0f;
    if (to.magnitude() < 0.05f || Random::Range(0, 12) == 0) {
        Steer(engine::Vector2());  // stands still a moment
        return;
    }
    _wobble = Random::Range(-30.0f, 30.0f);
    // The angle runs from x toward z, so its cosine is the stick's x and its sine the stick's y,
    // up to 30 degrees off the straight line.
    const float a = std::atan2(to.z, to.x) + _wobble * Mathf::Deg2Rad;
    // The stick's y is the world's z: the arena is seen from its south.
    Steer(Vector2(std::cos(a), std::sin(a)));
}

}  // namespace MiniGame::Duel
