/*
 * Runs three countdowns, where a breather holds back the other two and the tap clock paces the
 * taps.
 */
#include "minigames/runnertap/RunnerTapBrain.h"

#include "engine/core/Random.h"

using engine::Random;

namespace MiniGame::RunnerTap {

RunnerTapBrain::RunnerTapBrain() : _untilBreather(Random::Range(2.0f, 6.0f)) {}

void RunnerTapBrain::Think(float dt) {
    if (_breather > 0.0f) {
        _breather -= dt;
        return;
    }
    _untilBreather -= dt;
    if (_untilBreather <= 0.0f) {
        _breather = Random::Range(0.3f, 1.2f);
        _untilBreather = Random::Range(2.0f, 6.0f);
        return;
    }
    _untilTap -= dt;
    // A refused tap leaves the clock at or below zero, so the next Think tries again.
    if (_untilTap <= 0.0f && Tap()) _untilTap = Random::Range(MIN_GAP, MAX_GAP);
}

}  // namespace MiniGame::RunnerTap
