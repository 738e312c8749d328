#pragma once
// A casual cannons player: strolls between the middle and the wall, keeps out of the line of a
// cannon that has risen, and sidesteps a ball coming its way a reaction time of its own after it
// notices it. Now and then it does not notice one, steps the wrong way or too little, or walks
// without looking, so balls still find it, more often as the waves grow.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "party/controls/AutoplayBrain.h"

class Player;

namespace MiniGame::Cannons {

class CannonsMiniGame;

class CannonsBrain : public AutoplayBrain {
public:
    static constexpr float MIN_REACTION = 0.2f, MAX_REACTION = 0.5f;  // the seat's usual reaction
    static constexpr float MISS_CHANCE = 0.08f;       // per ball or cannon: never notices it
    static constexpr float WRONG_WAY_CHANCE = 0.1f;   // per dodge: steps toward the line
    static constexpr float SHORT_STEP_CHANCE = 0.2f;  // per dodge: stops before it is clear
    static constexpr float CARELESS_CHANCE = 0.3f;    // per stroll: walks without looking
    static constexpr float LOOK_AHEAD = 0.8f;         // how far ahead a stroll checks its way
    static constexpr float LOOK_MIN = 0.08f, LOOK_MAX = 0.2f;  // glances at the arena this often
    static constexpr float DANGER = 1.05f;  // a ball passing nearer than this hits
    static constexpr float CLEAR = 1.7f;    // how far from the line a dodge means to end
    static constexpr float HORIZON = 2.5f;  // seconds ahead a ball is worth a look
    static constexpr float CANNON_LEAD = 0.6f;  // a risen cannon's ball is about this far off
    static constexpr float STROLL_INNER = 3.5f, STROLL_OUTER = 7.5f;
    static constexpr float EDGE_RADIUS = 9.0f;  // a dodge never heads past this

    CannonsBrain(CannonsMiniGame* game, std::string playerId);

protected:
    void Think(float dt) override;

private:
    // Where a ball goes or will go: a ball in flight, or a risen cannon about to fire.
    struct Line {
        engine::Ref<engine::Component> source;
        engine::Vector3 from, direction;  // flat, direction unit
        float speed = 0, delay = 0;
    };
    struct Threat {
        engine::Ref<engine::Component> source;
        engine::Vector3 side;  // unit, flat: the way out of the line
        float lateral = 0;     // distance from the line now
        float seconds = 0;     // until the ball is level with the player
    };
    std::vector<Line> Lines() const;
    static bool Judge(const Line& line, engine::Vector3 at, Threat& out);
    // The line that would hit soonest, of those it has noticed.
    bool MostUrgentThreat(const std::vector<Line>& lines, engine::Vector3 at, Threat& out) const;
    static bool SafeFrom(const std::vector<Line>& lines, engine::Vector3 point, const engine::Component* except);
    void PlanDodge(const std::vector<Line>& lines, engine::Vector3 at, const Threat& threat);
    void Stroll(engine::Vector3 at);
    void SteerWorld(engine::Vector3 direction);
    float WalkSpeed() const;

    engine::Ref<CannonsMiniGame> _game;
    std::string _playerId;
    float _reaction;
    float _untilLook = 0.0f;
    std::vector<engine::Ref<engine::Component>> _unnoticed;  // balls and cannons it never saw
    engine::Ref<engine::Component> _dodgingFrom;             // what the current sidestep is for
    float _untilDodge = -1.0f;  // counting down to a planned sidestep
    engine::Vector3 _dodgeDirection;
    float _dodgeLeft = 0.0f;
    float _dodgePlanned = 0.0f;  // how long the planned sidestep lasts
    engine::Vector3 _target;
    bool _hasTarget = false;
    bool _careless = false;
    float _untilStroll = 0.0f;
};

}  // namespace MiniGame::Cannons
