/*
 * Places the background from its start position and the camera's current position, so no error
 * builds up over frames.
 */
#include "framework/widgets/ParallaxBkg.h"

#include "engine/core/Transform.h"

namespace org::quorvel::framework::widgets {

void ParallaxBkg::Start() { startPosition = transform()->position(); }

// Runs after the Update calls, so a camera moved there is already in place.
void ParallaxBkg::LateUpdate() {
    if (!cam) return;
    const engine::Vector3 c = cam->position();
    // With speed 0.25, start x 2 and camera x 8, x becomes 0.75 * 8 + 2 = 8.
    transform()->setPosition({(1.0f - parallaxSpeed.x) * c.x + startPosition.x, (1.0f - parallaxSpeed.y) * c.y + startPosition.y,
                              startPosition.z});
}

}  // namespace org::quorvel::framework::widgets
