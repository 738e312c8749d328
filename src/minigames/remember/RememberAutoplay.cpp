/*
 * Plays a seat by watching its control and tapping when the wanted candidate is on show. Think
 * follows the current slot and candidate, restarting a reaction clock at each change, and asks
 * Remembered which candidate to wait for. That answer is drawn once per slot and then kept, so a
 * mistake stays the same through the whole cycle.
 */
#include "minigames/remember/RememberAutoplay.h"

#include "engine/core/Random.h"
#include "minigames/remember/RememberMiniGame.h"
#include "minigames/remember/RememberUserControl.h"

using engine::Random;

namespace MiniGame::Remember {

RememberAutoplay::RememberAutoplay(RememberUserControl* control, RememberMiniGame* game)
    : _control(control), _game(game), _errorRate(Random::Range(MIN_ERROR, MAX_ERROR)) {}

int RememberAutoplay::Remembered(int slot) {
    const auto& slots = _control->Slots();
    const auto& sample = _game->SampleColors();
    // Sized on first use, because the control gets its slots in its own Init.
    if (_memory.size() != slots.size()) _memory.assign(slots.size(), -1);
    int& m = _memory[static_cast<std::size_t>(slot)];
    if (m >= 0) return m;
    const auto& candidates = slots[static_cast<std::size_t>(slot)].Colors;
    int right = 0;
    for (std::size_t c = 0; c < candidates.size(); ++c)
        if (slot < static_cast<int>(sample.size()) && candidates[c] == sample[static_cast<std::size_t>(slot)].Color)
            right = static_cast<int>(c);
    m = right;
    // A mistake steps on from the right index and wraps: with 4 candidates, right 3 and step 2
    // give 5 % 4 = 1.
    if (candidates.size() > 1 && Random::Range(0.0f, 1.0f) < _errorRate)
        m = (right + Random::Range(1, static_cast<int>(candidates.size()))) % static_cast<int>(candidates.size());
    return m;
}

void RememberAutoplay::Think(float dt) {
    RememberUserControl* control = _control.get();
    if (!control || !_game || !control->IsRun()) return;
    const int slot = control->CurrentSlot();
    if (slot < 0 || slot >= static_cast<int>(control->Slots().size())) return;
    const int shown = control->ShownCandidate();
    if (slot != _seenSlot || shown != _seenCandidate) {
        _seenSlot = slot;
        _seenCandidate = shown;
        _seenFor = 0.0f;
        // The longest reaction, 0.7 s, is shorter than the one-second tick, which leaves time to
        // tap before the colour changes.
        _reaction = Random::Range(MIN_REACTION, MAX_REACTION);
        return;
    }
    _seenFor += dt;
    if (shown == Remembered(slot) && _seenFor >= _reaction) Tap();
}

}  // namespace MiniGame::Remember
