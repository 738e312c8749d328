#pragma once
// A casual racer: taps at a steady human rhythm of five to seven taps a second, with a short
// breather now and then.
#include "party/controls/AutoplayBrain.h"

namespace MiniGame::RunnerTap {

class RunnerTapBrain : public AutoplayBrain {
public:
    static constexpr float MIN_GAP = 0.14f, MAX_GAP = 0.22f;  // between taps

    RunnerTapBrain();

protected:
    void Think(float dt) override;

private:
    float _untilTap = 0.0f;
    float _untilBreather;
    float _breather = 0.0f;
};

}  // namespace MiniGame::RunnerTap
