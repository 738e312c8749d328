#pragma once
// The screen as the game sees it: pixel size, dots per inch and the safe area. Pixel coordinates
// have their origin at the bottom-left corner, y up. Headless runs and tests set the resolution
// themselves and can emulate a notch through safe-area insets.
#include "engine/math/Rect.h"

namespace engine {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    static float aspect() { return height_ > 0 ? static_cast<float>(width_) / height_ : 1.0f; }
    // The part of the screen not covered by notches, rounded corners or the game's own overlays
    // (an ad banner), in pixels: what layouts should keep their content inside.
    static Rect safeArea();
    // The same without the overlays: the device's own safe area.
    static Rect deviceSafeArea();
    static bool fullScreen() { return fullScreen_; }

    // Sets the pixel size (the window layer calls it on resize; tests and headless runs directly).
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi) { dpi_ = dpi; }
    // Emulated insets in pixels (left, bottom, right, top), kept across resolution changes.
    static void SetSafeAreaInsets(float left, float bottom, float right, float top);
    static void ClearSafeAreaInsets() { SetSafeAreaInsets(0, 0, 0, 0); }
    // Strips an overlay of the game covers at the bottom and top edge (pixels), e.g. a banner.
    static void SetCoveredInsets(float bottom, float top);
    static float coveredBottom() { return coveredBottom_; }
    static float coveredTop() { return coveredTop_; }
    static void setFullScreenFlag(bool f) { fullScreen_ = f; }

    // Grows on every resolution or safe-area change, so layouts can notice cheaply.
    static unsigned version() { return version_; }

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
    static inline float dpi_ = 96.0f;
    static inline float insetLeft_ = 0, insetBottom_ = 0, insetRight_ = 0, insetTop_ = 0;
    static inline float coveredBottom_ = 0, coveredTop_ = 0;
    static inline bool fullScreen_ = false;
    static inline unsigned version_ = 0;
};

}  // namespace engine
