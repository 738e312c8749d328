#pragma once
// A casual memory player: remembers each slot's colour, wrongly now and then (each seat has its
// own error rate), and taps a moment after the colour it remembers comes round.
#include <vector>

#include "engine/core/Object.h"
#include "party/controls/AutoplayBrain.h"

namespace MiniGame::Remember {

class RememberMiniGame;
class RememberUserControl;

class RememberAutoplay : public AutoplayBrain {
public:
    static constexpr float MIN_ERROR = 0.05f, MAX_ERROR = 0.35f;  // per slot
    static constexpr float MIN_REACTION = 0.25f, MAX_REACTION = 0.7f;

    RememberAutoplay(RememberUserControl* control, RememberMiniGame* game);

protected:
    void Think(float dt) override;

private:
    int Remembered(int slot);

    engine::Ref<RememberUserControl> _control;
    engine::Ref<RememberMiniGame> _game;
    float _errorRate;
    std::vector<int> _memory;  // the candidate remembered per slot, -1 until needed
    int _seenSlot = -1, _seenCandidate = -1;
    float _seenFor = 0.0f, _reaction = 0.0f;
};

}  // namespace MiniGame::Remember
