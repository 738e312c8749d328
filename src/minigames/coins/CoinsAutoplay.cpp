/*
 * Plays one computer-controlled seat at the roulette. Think advances a private clock, plans at
 * most one press each time the roulette starts or stops offering a prize, and taps when that
 * moment comes.
 */
#include "minigames/coins/CoinsAutoplay.h"

#include "engine/core/Random.h"
#include "minigames/coins/Roulette.h"
#include "minigames/coins/RouletteElement.h"

using engine::Random;

namespace MiniGame::Coins {

CoinsAutoplay::CoinsAutoplay(Roulette* roulette)
    : _roulette(roulette), _reaction(Random::Range(MIN_REACTION, MAX_REACTION)) {}

void CoinsAutoplay::Plan(bool stoppedWithPrize) {
    // Drops an early press that has not come due, so it cannot fire after the stop.
    _pressAt = -1.0f;
    if (!stoppedWithPrize) {
        if (Random::Range(0.0f, 1.0f) < EARLY_CHANCE) _pressAt = _clock + Random::Range(0.3f, 1.8f);
        return;
    }
    if (Random::Range(0.0f, 1.0f) < DOZE_CHANCE) return;
    const RouletteElement* prize = _roulette->Shown();
    if (prize && prize->Score() < 0 && Random::Range(0.0f, 1.0f) >= TAKE_BAD_CHANCE) return;
    // A reaction of 0.4 s gives a press 0.32 to 0.72 s after the stop.
    _pressAt = _clock + _reaction * Random::Range(0.8f, 1.8f);
}

void CoinsAutoplay::Think(float dt) {
    _clock += dt;
    Roulette* roulette = _roulette.get();
    if (!roulette) return;
    const bool stopped = roulette->IsStopped() && roulette->IsExistPrize();
    if (!_seen || stopped != _wasStopped) Plan(stopped);
    _seen = true;
    _wasStopped = stopped;
    // The plan stays until Tap returns true, so a refused tap is tried again on the next Think.
    if (_pressAt >= 0.0f && _clock >= _pressAt && Tap()) _pressAt = -1.0f;
}

}  // namespace MiniGame::Coins
