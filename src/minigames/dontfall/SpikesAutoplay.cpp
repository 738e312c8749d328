/*
 * Chooses a tile centre for a computer-driven figure and steers straight at it until within
 * ARRIVED. Two countdowns feed the choice: _untilDodge, negative while no dodge is pending, and
 * _untilStroll for ordinary walks. A dodge replaces the current target and blocks new strolls
 * until the figure arrives.
 */
#include "minigames/dontfall/SpikesAutoplay.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "minigames/dontfall/Ground.h"
#include "party/Player.h"

using namespace engine;

namespace MiniGame::DontFall {

SpikesAutoplay::SpikesAutoplay(Player* player, Ground* ground)
    : _player(player), _ground(ground), _reaction(Random::Range(MIN_REACTION, MAX_REACTION)) {}

GroundCell* SpikesAutoplay::SafeCell(Vector3 from, bool nearest) const {
    Ground* ground = _ground.get();
    if (!ground) return nullptr;
    std::vector<GroundCell*> safe;
    GroundCell* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& column : ground->Cells())
        for (GroundCell* cell : column) {
            if (!IsSafe(cell)) continue;
            Vector3 d = ground->CellCentre(cell->Index()) - from;
            d.y = 0.0f;
            const float distance = d.magnitude();
            if (distance < bestDistance) {
                bestDistance = distance;
                best = cell;
            }
            // A stroll goes a few tiles at most.
            if (distance < ground->_gridStep * 3.0f) safe.push_back(cell);
        }
    // The random pick is among idle tiles nearer than three steps, 6 units at a step of 2. The
    // nearest idle tile stands in when none is that close, and the result is null when no tile is
    // idle.
    if (nearest || safe.empty()) return best;
    return safe[static_cast<std::size_t>(Random::Range(0, static_cast<int>(safe.size())))];
}

void SpikesAutoplay::Think(float dt) {
    Player* player = _player.get();
    Ground* ground = _ground.get();
    if (!player || !ground || !player->gameObject()->activeInHierarchy()) {
        Steer({});
        return;
    }
    const Vector3 at = player->transform()->position();
    GroundCell* under = ground->CellAt(at);

    // A blinking tile underfoot: step off after the reaction time, unless this one goes unnoticed.
    if (under && under->GetState() == GroundCell::State::Warning && _warnedUnder != under) {
        // Remembering the tile makes the roll below happen once per tile noticed, not on every
        // call while it blinks.
        _warnedUnder = under;
        // A missed warning is stored as -1, the same as no dodge pending. Otherwise a seat with a
        // reaction of 1.0 s steps off after 0.7 to 1.6 s.
        _untilDodge = Random::Range(0.0f, 1.0f) < MISS_CHANCE ? -1.0f : _reaction * Random::Range(0.7f, 1.6f);
    }
    if (_untilDodge >= 0.0f) {
        _untilDodge -= dt;
        // The countdown crosses zero once, so the dodge target is chosen once; if no tile is idle,
        // the earlier target stays.
        if (_untilDodge < 0.0f) {
            if (GroundCell* safe = SafeCell(at, true)) {
                _target = ground->CellCentre(safe->Index());
                _hasTarget = true;
                _dodging = true;
                _untilStroll = Random::Range(MIN_STROLL, MAX_STROLL);
            }
        }
    }

    _untilStroll -= dt;
    if (_untilStroll <= 0.0f && _untilDodge < 0.0f && !_dodging) {
        _untilStroll = Random::Range(MIN_STROLL, MAX_STROLL);
        _careless = Random::Range(0.0f, 1.0f) < CARELESS_CHANCE;
        if (Random::Range(0, 4) == 0) {
            _hasTarget = false;  // stands a while
        } else if (GroundCell* next = SafeCell(at, false)) {
            _target = ground->CellCentre(next->Index());
            _hasTarget = true;
        }
    }

    if (!_hasTarget) {
        Steer({});
        return;
    }
    Vector3 d = _target - at;
    d.y = 0.0f;
    if (d.magnitude() < ARRIVED) {
        _hasTarget = false;
        _dodging = false;
        Steer({});
        return;
    }
    const Vector3 dir = d.normalized();
    // Looks where it steps: stops short of a hole, a blinking tile or the edge, and thinks again.
    if (!_careless && !_dodging) {
        GroundCell* ahead = ground->CellAt(at + dir * LOOK_AHEAD);
        // The tile underfoot is exempt, or a figure standing on an unsafe tile could not walk off
        // it. Past the edge CellAt returns null, which IsSafe rejects just like a hole.
        if (ahead != under && !IsSafe(ahead)) {
            _hasTarget = false;
            _untilStroll = Random::Range(0.2f, 0.6f);
            Steer({});
            return;
        }
    }
    Steer({dir.x, dir.z});
}

}  // namespace MiniGame::DontFall
