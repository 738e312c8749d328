#include "minigames/cannons/CannonsBrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "minigames/cannons/Bullet.h"
#include "minigames/cannons/Cannon.h"
#include "minigames/cannons/CannonsMiniGame.h"
#include "minigames/cannons/CannonsSpawner.h"
#include "party/Player.h"
#include "party/controls/MoveUserControl.h"

using namespace engine;

namespace MiniGame::Cannons {

namespace {
Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }
// Balls and bodies move a fixed distance per physics step, whatever the step's length.
float PerSecond(float perStepSpeed, float stepSeconds) { return perStepSpeed * stepSeconds / std::max(Time::fixedDeltaTime(), 1e-3f); }
}  // namespace

CannonsBrain::CannonsBrain(CannonsMiniGame* game, std::string playerId)
    : _game(game), _playerId(std::move(playerId)), _reaction(Random::Range(MIN_REACTION, MAX_REACTION)) {}

std::vector<CannonsBrain::Line> CannonsBrain::Lines() const {
    std::vector<Line> lines;
    CannonsMiniGame* game = _game.get();
    if (!game) return lines;
    for (Bullet* ball : game->Balls()) {
        const Vector3 d = Flat(ball->Direction());
        if (d.sqrMagnitude() < 1e-6f) continue;
        lines.push_back({ball, Flat(ball->transform()->position()), d.normalized(), PerSecond(ball->_speed, Bullet::STEP_SECONDS), 0});
    }
    // A cannon up out of the floor fires along its barrel at the middle: its line is no place to be.
    if (CannonsSpawner* spawner = game->_cannonsSpawner) {
        const float speed = PerSecond(Bullet::DEFAULT_SPEED, Bullet::STEP_SECONDS);
        for (const auto& ref : spawner->SpawnCannons()) {
            Cannon* cannon = ref.get();
            if (!cannon || !cannon->gameObject()->activeInHierarchy()) continue;
            const Vector3 d = Flat(-cannon->transform()->right());
            if (d.sqrMagnitude() < 1e-6f) continue;
            lines.push_back({cannon, Flat(cannon->transform()->position()), d.normalized(), speed, CANNON_LEAD});
        }
    }
    return lines;
}

bool CannonsBrain::Judge(const Line& line, Vector3 at, Threat& out) {
    if (line.speed <= 0.0f) return false;
    const Vector3 rel = Flat(at) - line.from;
    const float along = Vector3::Dot(rel, line.direction);
    const float seconds = line.delay + along / line.speed;
    if (along < -0.3f || seconds > HORIZON) return false;
    const Vector3 offset = rel - line.direction * along;
    const float lateral = offset.magnitude();
    if (lateral > DANGER) return false;
    out.source = line.source;
    out.seconds = seconds;
    out.lateral = lateral;
    // Out of the line on the side already nearer; dead on it, either side.
    const Vector3 across(-line.direction.z, 0.0f, line.direction.x);
    out.side = lateral > 0.05f ? offset / lateral : across * (Random::Range(0, 2) == 0 ? 1.0f : -1.0f);
    return true;
}

bool CannonsBrain::MostUrgentThreat(const std::vector<Line>& lines, Vector3 at, Threat& out) const {
    bool found = false;
    for (const Line& line : lines) {
        if (std::find(_unnoticed.begin(), _unnoticed.end(), line.source) != _unnoticed.end()) continue;
        Threat t;
        if (!Judge(line, at, t) || (found && t.seconds >= out.seconds)) continue;
        out = t;
        found = true;
    }
    return found;
}

bool CannonsBrain::SafeFrom(const std::vector<Line>& lines, Vector3 point, const Component* except) {
    for (const Line& line : lines) {
        Threat t;
        if (line.source.get() != except && Judge(line, point, t)) return false;
    }
    return true;
}

float CannonsBrain::WalkSpeed() const {
    CannonsMiniGame* game = _game.get();
    Player* me = game ? game->GetPlayer(_playerId) : nullptr;
    const MoveUserControl* control = me ? me->GetComponent<MoveUserControl>() : nullptr;
    return control ? PerSecond(control->Speed(), MoveUserControl::STEP_SECONDS) : 4.0f;
}

void CannonsBrain::PlanDodge(const std::vector<Line>& lines, Vector3 at, const Threat& threat) {
    _dodgingFrom = threat.source;
    if (Random::value() < MISS_CHANCE) {  // did not see that one coming
        _unnoticed.push_back(threat.source);
        return;
    }
    // Away from the line on the near side, unless the wall is there or another line crosses the
    // spot; then the other way, right across the line if need be.
    Vector3 side = threat.side;
    const auto usable = [&](Vector3 s) {
        const Vector3 end = at + s * (CLEAR + threat.lateral);
        return Flat(end).magnitude() < EDGE_RADIUS && SafeFrom(lines, end, threat.source.get());
    };
    if (!usable(side) && usable(-side)) side = -side;
    if (Random::value() < WRONG_WAY_CHANCE) side = -side;
    float distance = CLEAR - Vector3::Dot(side, threat.side) * threat.lateral;
    if (Random::value() < SHORT_STEP_CHANCE) distance *= Random::Range(0.3f, 0.7f);
    _dodgeDirection = side;
    _dodgePlanned = std::max(distance, 0.2f) / std::max(WalkSpeed(), 0.5f);
    _untilDodge = _reaction * Random::Range(0.7f, 1.5f);
    _dodgeLeft = 0.0f;
}

void CannonsBrain::Stroll(Vector3 at) {
    if (_untilStroll > 0.0f) return;
    _untilStroll = Random::Range(0.8f, 2.5f);
    _careless = Random::value() < CARELESS_CHANCE;
    if (Random::Range(0, 3) == 0) {
        _hasTarget = false;  // stands a while
        return;
    }
    // Every ball crosses the middle: a spot between the middle and the wall, not far round from
    // where it stands.
    const float angle = std::atan2(at.z, at.x) + Random::Range(-1.0f, 1.0f);
    _target = Vector3(std::cos(angle), 0.0f, std::sin(angle)) * Random::Range(STROLL_INNER, STROLL_OUTER);
    _hasTarget = true;
}

void CannonsBrain::SteerWorld(Vector3 direction) {
    direction = Flat(direction);
    if (direction.sqrMagnitude() < 1e-6f) {
        Steer({});
        return;
    }
    direction = direction.normalized();
    // The stick turns with the view; undo that so the body walks this way.
    CannonsMiniGame* game = _game.get();
    Player* me = game ? game->GetPlayer(_playerId) : nullptr;
    if (const auto* control = me ? me->GetComponent<MoveUserControl>() : nullptr; control && control->_viewYaw != 0.0f)
        direction = Quaternion::Euler(0.0f, -control->_viewYaw, 0.0f) * direction;
    Steer({direction.x, direction.z});
}

void CannonsBrain::Think(float dt) {
    CannonsMiniGame* game = _game.get();
    Player* me = game ? game->GetPlayer(_playerId) : nullptr;
    if (!me || !me->gameObject()->activeInHierarchy()) {
        Steer({});
        return;
    }
    const Vector3 at = me->transform()->position();
    std::erase_if(_unnoticed, [](const Ref<Component>& c) { return !c; });
    const std::vector<Line> lines = Lines();

    // Glances at the arena now and then; a line it is not already stepping out of makes it think
    // again, a reaction time later.
    _untilLook -= dt;
    if (_untilLook <= 0.0f) {
        _untilLook = Random::Range(LOOK_MIN, LOOK_MAX);
        Threat threat;
        if (MostUrgentThreat(lines, at, threat) && threat.source != _dodgingFrom) PlanDodge(lines, at, threat);
    }
    if (_untilDodge >= 0.0f) {
        _untilDodge -= dt;
        if (_untilDodge < 0.0f) _dodgeLeft = _dodgePlanned;
    }
    if (_dodgeLeft > 0.0f) {
        _dodgeLeft -= dt;
        if (_dodgeLeft <= 0.0f) _dodgingFrom = nullptr;
        _hasTarget = false;
        _untilStroll = Random::Range(0.3f, 1.0f);
        SteerWorld(_dodgeDirection);
        return;
    }

    _untilStroll -= dt;
    Stroll(at);
    if (!_hasTarget) {
        Steer({});
        return;
    }
    const Vector3 d = Flat(_target - at);
    if (d.magnitude() < 0.3f) {
        _hasTarget = false;
        Steer({});
        return;
    }
    // Looks where it walks: waits rather than step into a line. Walking without looking, it
    // still sees a ball rolling at it, not a cannon about to fire.
    std::vector<Line> watched = lines;
    if (_careless) std::erase_if(watched, [](const Line& l) { return l.delay > 0.0f; });
    if (!SafeFrom(watched, at + d.normalized() * LOOK_AHEAD, nullptr)) {
        Steer({});
        return;
    }
    SteerWorld(d);
}

}  // namespace MiniGame::Cannons
