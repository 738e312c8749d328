#pragma once
// A casual roulette player: presses a human reaction time after the roulette stops (each seat has
// its own speed), now and then jumps the gun while it still spins, sometimes dozes, and mostly
// leaves a prize that costs points.
#include "engine/core/Object.h"
#include "party/controls/AutoplayBrain.h"

namespace MiniGame::Coins {

class Roulette;

class CoinsAutoplay : public AutoplayBrain {
public:
    static constexpr float MIN_REACTION = 0.22f, MAX_REACTION = 0.5f;  // the seat's usual reaction
    static constexpr float EARLY_CHANCE = 0.2f;   // per spin
    static constexpr float DOZE_CHANCE = 0.1f;    // per stop
    static constexpr float TAKE_BAD_CHANCE = 0.07f;

    explicit CoinsAutoplay(Roulette* roulette);

protected:
    void Think(float dt) override;

private:
    void Plan(bool stoppedWithPrize);

    engine::Ref<Roulette> _roulette;
    float _reaction;
    float _clock = 0.0f;
    float _pressAt = -1.0f;  // negative: no press planned
    bool _wasStopped = false;
    bool _seen = false;
};

}  // namespace MiniGame::Coins
