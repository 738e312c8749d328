#pragma once
// A directional light. The brightest enabled one with shadows lights the scene and casts the
// soft shadow map; further lights add their diffuse light without shadows (up to 3 in all).
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.6f;  // 0 = no darkening, 1 = full
    float shadowBias = 0.05f;
    float shadowNormalBias = 0.4f;
    int cullingMask = -1;

    static const std::vector<Light*>& all();
    // Registration happens here: subclasses that override these must call them.
    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
};

}  // namespace engine
