#pragma once
// Fits a full-screen layout rectangle into the device's safe area, leaving room for the ad banner.
// Acts on its first frame, whenever the safe area changes and whenever the banner changes.
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine::ui {
class RectTransform;
}

namespace org::quorvel::framework::utils {

class SafeArea : public engine::Component {
public:
    // Authored.
    bool _needIgnoreX = false;  // keep the left edge at the screen edge
    bool _needIgnoreY = false;  // keep the bottom edge at the screen edge

    // The area last computed by any SafeArea, in screen pixels.
    static inline engine::Rect Rect{};

    struct Layout {
        engine::Rect area;
        engine::Vector2 anchorMin, anchorMax;
    };
    // The area and anchors for a safe area r; the banner's pixels are scaled by
    // rectHeight / screenHeight before they are taken off.
    static Layout Compute(engine::Rect r, bool ignoreX, bool ignoreY, float screenWidth, float screenHeight,
                          float rectHeight, float bannerHeight, bool bannerIsTop);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    engine::Rect lastSafeArea() const { return _lastSafeArea; }

private:
    void Refresh();
    void OnRefreshBanner();
    void ApplySafeArea(engine::Rect r);

    engine::ui::RectTransform* _rt = nullptr;
    engine::Rect _lastSafeArea{};
    bool _subscribed = false;
};

}  // namespace org::quorvel::framework::utils
