#pragma once
// Tap to run: each tap sets the body running straight ahead along +z at a fixed speed; the
// running animation lasts 0.2 s past the last tap. Between taps the speed is what the physics
// leaves of the last one.
#include "party/controls/BaseUserControl.h"

namespace MiniGame::RunnerTap {

class RunnerTapUserControl : public BaseUserControl {
public:
    static constexpr float TAP_SPEED = 1.5f;
    static constexpr float RUN_SECONDS = 0.2f;

    void OnDown() override;
    void Update() override;

    float LeftTimeToStay() const { return _leftTimeToStay; }

private:
    float _leftTimeToStay = 0.0f;
};

}  // namespace MiniGame::RunnerTap
