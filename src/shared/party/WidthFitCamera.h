#pragma once
// Keeps an arena as wide on a tall screen as on the landscape one it was framed for: below the
// reference aspect, the camera's vertical field of view widens so the horizontal one stays put.
#include "engine/core/Component.h"

namespace content::party {

class WidthFitCamera : public engine::Component {
public:
    // Authored: the vertical field of view at the reference aspect.
    float _fieldOfView = 40.0f;
    float _referenceAspect = 16.0f / 9.0f;
    float _maxFieldOfView = 110.0f;

    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();
};

}  // namespace content::party
