#pragma once
// The spinning target in the middle of the arena. It never stops and never turns back; every few
// seconds it eases from a slow band of speeds into a fast one or back.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace MiniGame::KnifesHit {

class Target : public engine::Component {
public:
    // Degrees per second about the local vertical axis; the starting value is authored.
    float _rotateSpeed = 100.0f;

    static constexpr int CHANGE_MIN_SECONDS = 3, CHANGE_MAX_SECONDS = 6;  // whole seconds, upper bound excluded
    static constexpr float FAST_THRESHOLD = 120.0f;
    static constexpr int SLOW_MIN = 80, SLOW_MAX = 110;   // drawn when spinning fast
    static constexpr int FAST_MIN = 130, FAST_MAX = 200;  // drawn when spinning slow
    static constexpr float CHANGE_SECONDS = 1.0f;

    void Start() override;
    void Update() override;

    float RotateSpeed() const { return _rotateSpeed; }

private:
    void ScheduleChangeSpeed();
    void ChangeSpeed();

    engine::Vector3 _angle;
};

}  // namespace MiniGame::KnifesHit
