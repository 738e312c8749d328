#pragma once
// Where 3D sounds are heard from: the enabled listener created last, else the main camera, else
// the world's origin looking along +z.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    ~AudioListener() override;
};

// A listener's place and axes, taken once per frame.
struct ListenerPose {
    Vector3 position{0, 0, 0};
    Vector3 right{1, 0, 0};
    bool valid = false;

    static ListenerPose Current();
};

// Stereo gains of a source at `position` heard from `listener`, blended with the plain (1, 1) by
// `blend`. Loudest channel falls as minDistance / distance; the far side fades with the source's angle.
void SpatialGains(const ListenerPose& listener, Vector3 position, float blend, float minDistance, float maxDistance,
                  float& left, float& right);

}  // namespace engine
