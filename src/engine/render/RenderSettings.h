#pragma once
// Scene-wide lighting and fog.
#include "engine/math/Color.h"

namespace engine {

class RenderSettings {
public:
    // Hemisphere ambient: sky colour from above, ground colour from below.
    static inline Color ambientSkyColor{0.62f, 0.66f, 0.78f, 1.0f};
    static inline Color ambientGroundColor{0.42f, 0.38f, 0.36f, 1.0f};
    static inline float ambientIntensity = 0.35f;

    // Cameras that clear with Skybox draw this gradient: top overhead, horizon at eye level,
    // ground below.
    static inline Color skyTopColor{0.45f, 0.68f, 0.98f, 1.0f};
    static inline Color skyHorizonColor{0.86f, 0.91f, 0.98f, 1.0f};
    static inline Color skyGroundColor{0.72f, 0.70f, 0.68f, 1.0f};

    // Linear fog by view depth.
    static inline bool fog = false;
    static inline Color fogColor{0.85f, 0.88f, 0.95f, 1.0f};
    static inline float fogStartDistance = 25.0f;
    static inline float fogEndDistance = 80.0f;

    // How far from the camera shadows reach, and the shadow map's size in texels.
    static inline float shadowDistance = 40.0f;
    static inline int shadowResolution = 2048;

    static void Reset();
};

}  // namespace engine
