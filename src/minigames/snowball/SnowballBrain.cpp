/*
 * Plays one seat by steering a virtual stick. Think takes one of two paths: while _throwFrames is
 * above zero it carries out a throw, otherwise it counts down to the next throw and strolls. A
 * throw needs the stick released first, because the control reacts to a new touch.
 */
#include "minigames/snowball/SnowballBrain.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "minigames/snowball/ThrowSnowballMiniGame.h"
#include "minigames/snowball/ThrowSnowballUserControl.h"
#include "party/Player.h"

using namespace engine;

namespace MiniGame::ThrowSnowball {

SnowballBrain::SnowballBrain(ThrowSnowballMiniGame* game, std::string playerId)
    : _game(game), _playerId(std::move(playerId)), _untilThrow(Random::Range(0.8f, 2.0f)) {}

void SnowballBrain::Think(float dt) {
    ThrowSnowballMiniGame* game = _game.get();
    Player* me = game ? game->GetPlayer(_playerId) : nullptr;
    // With no game, player or match checker there is nothing to act on, so the stick is released.
    if (!me || !game->GetEndGameChecker()) {
        Steer(engine::Vector2());
        return;
    }
    const Vector3 at = me->transform()->position();
    if (_throwFrames > 0) {
        // One frame with the stick let go, then the flick toward the target.
        if (--_throwFrames == 0) {
            Player* target = nullptr;
            float best = std::numeric_limits<float>::max();
            for (Player* other : game->GetEndGameChecker()->LivedPlayers()) {
                auto* c = other->GetComponent<ThrowSnowballUserControl>();
                if (other == me || (c && c->IsDown())) continue;
                const float d = Vector3::Distance(other->transform()->position(), at);
                if (d < best) {
                    best = d;
                    target = other;
                }
            }
            if (target) {
                const Vector3 to = target->transform()->position() - at;
                // The angle maps world x and z to stick x and y: a target straight along +z gives
                // 90 degrees and a stick of (0, 1), before up to 14 degrees of error either way.
                const float a = std::atan2(to.z, to.x) + Random::Range(-14.0f, 14.0f) * Mathf::Deg2Rad;
                Steer(Vector2(std::cos(a), std::sin(a)));
                _untilTurn = Random::Range(0.2f, 0.5f);  // keeps walking that way a moment
            }
            // Reset even when no target was standing, so the brain strolls on before trying again.
            _untilThrow = Random::Range(0.9f, 2.2f);
        } else {
            Steer(engine::Vector2());
        }
        return;
    }
    _untilThrow -= dt;
    if (_untilThrow <= 0.0f) {
        // With 2, this call and the next hold the stick at zero, and the call after that flicks.
        _throwFrames = 2;
        Steer(engine::Vector2());
        return;
    }
    _untilTurn -= dt;
    if (_untilTurn > 0.0f) return;
    _untilTurn = Random::Range(0.5f, 1.4f);
    // Strolls, drifting back toward the middle when near a wall.
    Vector3 wish(Random::Range(-1.0f, 1.0f), 0.0f, Random::Range(-1.0f, 1.0f));
    // At x = 4, z = 0 the x part becomes 0.4 times a value from -1 to 1, minus 1, so between -1.4
    // and -0.6: always inward.
    if (Vector3(at.x, 0, at.z).magnitude() > 3.5f) wish = wish * 0.4f - Vector3(at.x, 0, at.z).normalized();
    Steer(wish.magnitude() > 1e-3f ? Vector2(wish.x, wish.z).normalized() : Vector2());
}

}  // namespace MiniGame::ThrowSnowball
