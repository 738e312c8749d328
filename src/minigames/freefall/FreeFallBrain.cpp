#include "minigames/freefall/FreeFallBrain.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "minigames/freefall/FreeFallMiniGame.h"
#include "minigames/freefall/ShaftKit.h"
#include "party/Player.h"

using namespace engine;

namespace MiniGame::FreeFall {

FreeFallBrain::FreeFallBrain(FreeFallMiniGame* game, std::string playerId)
    : _game(game), _playerId(std::move(playerId)), _sight(Random::Range(0.9f, 1.8f)) {}

void FreeFallBrain::Think(float dt) {
    FreeFallMiniGame* game = _game.get();
    Player* me = game ? game->GetPlayer(_playerId) : nullptr;
    if (!me || !game->Traps()) {
        Steer(engine::Vector2());
        return;
    }
    const Vector3 at = me->transform()->position();
    _untilThink -= dt;
    if (_untilThink <= 0.0f) {
        _untilThink = Random::Range(0.3f, 0.7f);  // a look, then a reaction
        // The nearest trap still below, if it is close enough to notice.
        const TrapItem* next = nullptr;
        float nextY = -std::numeric_limits<float>::max();
        for (const auto& ref : game->Traps()->PlacedTraps()) {
            const TrapItem* trap = ref.get();
            if (!trap) continue;
            const float y = trap->transform()->position().y;
            if (y < at.y - 0.5f && y > nextY) {
                nextY = y;
                next = trap;
            }
        }
        // Faster falls leave less time to look: the sight is in seconds, not units.
        const float seconds = (at.y - nextY) / std::max(game->ShaftSpeed(), 1.0f);
        if (next && seconds < _sight) {
            if (next != _goalTrap) {
                _goalTrap = next;
                const auto spots = next->OpenSpots();
                float best = std::numeric_limits<float>::max();
                _hasGoal = false;
                const bool muddled = Random::Range(0, 100) < 10;  // picks a gap at random, near or not
                for (const Vector2& s : spots) {
                    const float d = muddled ? Random::value() : (s - Vector2(at.x, at.z)).magnitude();  // near enough
                    if (d < best) {
                        best = d;
                        _goal = s + Random::insideUnitCircle() * 0.5f;
                        _hasGoal = true;
                    }
                }
            }
        } else {
            _hasGoal = false;
            _goalTrap = nullptr;
        }
    }
    if (!_hasGoal) {
        Steer(engine::Vector2());
        return;
    }
    // The figure lies face down along +z from its root: its middle is half a body ahead.
    const Vector3 middle = me->transform()->TransformPoint(Vector3(0.0f, BODY_MIDDLE, 0.0f));
    const Vector2 to = _goal - Vector2(middle.x, middle.z);
    Steer(to.magnitude() < 0.4f ? Vector2() : to.normalized());
}

}  // namespace MiniGame::FreeFall
