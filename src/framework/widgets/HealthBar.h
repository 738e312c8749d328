#pragma once
// A fill bar that eases towards its target (a tenth of the gap per 1/100 s, never overshooting);
// emptied, it removes itself half a second later.
#include "engine/core/Component.h"

namespace engine::ui {
class Image;
}

namespace org::quorvel::framework::widgets {

class HealthBar : public engine::Component {
public:
    engine::ui::Image* imageHealth = nullptr;
    float needFilled = 1.0f;
    static constexpr float GONE_AFTER_SECONDS = 0.5f;

    void RefreshHealthBar(float filled);
    void Start() override;
    void Update() override;
};

}  // namespace org::quorvel::framework::widgets
