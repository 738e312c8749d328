/*
 * Works out the usable rectangle from two sets of insets, the device's and those of the game's
 * overlays, and raises a version number so layouts can tell when to recompute. The setters only
 * remove negative values; the upper limits are applied on reading, against the size of that
 * moment, so insets may be set before the resolution.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

namespace engine {

Rect Screen::safeArea() {
    const Rect device = deviceSafeArea();
    const float b = std::clamp(coveredBottom_, 0.0f, device.height);
    const float t = std::clamp(coveredTop_, 0.0f, device.height - b);
    // The overlays sit at the screen's edges; only what reaches past the device's insets counts.
    const float cutBottom = std::max(0.0f, b - device.y);
    // The bracket is the device's top inset. With a height of 1000 and a top inset of 40, a
    // covered strip of 100 cuts 60 more, and one of 30 cuts nothing.
    const float cutTop = std::max(0.0f, t - (static_cast<float>(height_) - device.y - device.height));
    return {device.x, device.y + cutBottom, device.width, std::max(0.0f, device.height - cutBottom - cutTop)};
}

Rect Screen::deviceSafeArea() {
    float l = std::clamp(insetLeft_, 0.0f, static_cast<float>(width_));
    float r = std::clamp(insetRight_, 0.0f, static_cast<float>(width_) - l);
    float b = std::clamp(insetBottom_, 0.0f, static_cast<float>(height_));
    float t = std::clamp(insetTop_, 0.0f, static_cast<float>(height_) - b);
    return {l, b, width_ - l - r, height_ - b - t};
}

void Screen::SetResolution(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    ++version_;
}

void Screen::SetCoveredInsets(float bottom, float top) {
    bottom = std::max(0.0f, bottom);
    top = std::max(0.0f, top);
    if (bottom == coveredBottom_ && top == coveredTop_) return;
    coveredBottom_ = bottom;
    coveredTop_ = top;
    ++version_;
}

void Screen::SetSafeAreaInsets(float left, float bottom, float right, float top) {
    insetLeft_ = std::max(0.0f, left);
    insetBottom_ = std::max(0.0f, bottom);
    insetRight_ = std::max(0.0f, right);
    insetTop_ = std::max(0.0f, top);
    ++version_;
}

}  // namespace engine
