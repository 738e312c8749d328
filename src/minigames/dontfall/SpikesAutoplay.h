#pragma once
// A casual spikes-floor player: strolls from tile to tile, steps off a tile that starts to blink
// after a reaction delay of its own (and now and then does not notice), mostly keeps clear of
// open holes and the edge, and sometimes walks without looking.
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "minigames/dontfall/GroundCell.h"
#include "party/controls/AutoplayBrain.h"

class Player;

namespace MiniGame::DontFall {

class Ground;

class SpikesAutoplay : public AutoplayBrain {
public:
    static constexpr float MIN_REACTION = 0.5f, MAX_REACTION = 1.3f;  // the seat's usual reaction
    static constexpr float MISS_CHANCE = 0.25f;     // per warning: does not notice at all
    static constexpr float CARELESS_CHANCE = 0.3f;  // per stroll: walks without looking
    static constexpr float MIN_STROLL = 0.6f, MAX_STROLL = 2.0f;
    static constexpr float ARRIVED = 0.25f;
    static constexpr float LOOK_AHEAD = 0.6f;

    SpikesAutoplay(Player* player, Ground* ground);

protected:
    void Think(float dt) override;

private:
    // A tile to walk to that is closed and not warning; none when there is none.
    GroundCell* SafeCell(engine::Vector3 from, bool nearest) const;
    static bool IsSafe(const GroundCell* cell) { return cell && cell->GetState() == GroundCell::State::Idle; }

    engine::Ref<Player> _player;
    engine::Ref<Ground> _ground;
    float _reaction;
    engine::Vector3 _target;
    bool _hasTarget = false;
    bool _careless = false;
    bool _dodging = false;  // on the way off a blinking tile: hurries, looks at nothing else
    float _untilStroll = 0.0f;
    float _untilDodge = -1.0f;  // counting down to stepping off a blinking tile
    engine::Ref<GroundCell> _warnedUnder;  // the blinking tile already noticed (or missed)
};

}  // namespace MiniGame::DontFall
