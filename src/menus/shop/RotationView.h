#pragma once
// A slow constant turn about the view axis (rays behind a pack), in game time.
#include "engine/core/Component.h"

class RotationView : public engine::Component {
public:
    // Authored: degrees per second; negative turns clockwise.
    float _rotationSpeed = -20.0f;

    void Start() override;
    void Update() override;

private:
    float _startAngle = 0.0f;
};
