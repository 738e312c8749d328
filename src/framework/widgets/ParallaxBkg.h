#pragma once
// A background that moves with the camera by a share of its motion: speed (1, 1) stays where it
// started, (0, 0) travels with the camera.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace org::quorvel::framework::widgets {

class ParallaxBkg : public engine::Component {
public:
    engine::Transform* cam = nullptr;
    engine::Vector2 parallaxSpeed{1.0f, 1.0f};
    engine::Vector3 startPosition;

    void Start() override;
    void LateUpdate() override;
};

}  // namespace org::quorvel::framework::widgets
