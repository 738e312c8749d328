/*
 * Turns the device's safe area and the ad banner's height into anchors for the rect transform on
 * the same object. Start makes the first pass and subscribes to banner changes; Update then polls
 * the safe area each frame, while a banner event recomputes directly. Both paths end in
 * ApplySafeArea, which feeds Compute and publishes the resulting area in a static that all
 * instances share.
 */
#include "framework/utils/SafeArea.h"

#include <string>

#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "framework/log/Log.h"
#include "framework/services/ads/ServiceAds.h"

namespace org::quorvel::framework::utils {

using services::ServiceAds;

SafeArea::Layout SafeArea::Compute(engine::Rect r, bool ignoreX, bool ignoreY, float screenWidth, float screenHeight,
                                   float rectHeight, float bannerHeight, bool bannerIsTop) {
    float x = ignoreX ? 0.0f : r.x;
    float y = ignoreY ? 0.0f : r.y;
    // A rectangle of no height leaves no room to scale into; the banner then takes nothing.
    const float b = rectHeight > 0.0f ? bannerHeight / (screenHeight / rectHeight) : 0.0f;
    // On a 1000 x 2000 screen with a rect 1000 high, a banner of 100 and r = (0, 100, 1000, 1800),
    // b is 50 and height 1750. A bottom banner lifts y to 150, giving vertical anchors 0.075 to
    // 0.95; a top one leaves y at 100, giving 0.05 to 0.925.
    const float height = r.height - b;
    if (!bannerIsTop) y += b;
    Layout out;
    out.area = engine::Rect(x, y, r.width, height);
    out.anchorMin = {x / screenWidth, y / screenHeight};
    out.anchorMax = {(x + r.width) / screenWidth, (y + height) / screenHeight};
    return out;
}

void SafeArea::Start() {
    _rt = dynamic_cast<engine::ui::RectTransform*>(transform());
    if (!_rt) {
        Log::E("SafeArea.Start", "needs a rect transform on " + name());
        return;
    }
    Refresh();
    ServiceAds::Instance().OnRefreshBanner.Add(engine::Callback<void()>(this, &SafeArea::OnRefreshBanner));
    _subscribed = true;
}

void SafeArea::Update() {
    if (_rt) Refresh();
}

void SafeArea::OnDestroy() {
    // The flag is unset when Start stopped for want of a rect transform, so there is nothing to
    // remove.
    if (!_subscribed) return;
    ServiceAds::Instance().OnRefreshBanner.Remove(engine::Callback<void()>(this, &SafeArea::OnRefreshBanner));
    _subscribed = false;
}

void SafeArea::Refresh() {
    const engine::Rect r = engine::Screen::deviceSafeArea();
    if (r.x != _lastSafeArea.x || r.y != _lastSafeArea.y || r.width != _lastSafeArea.width ||
        r.height != _lastSafeArea.height)
        ApplySafeArea(r);
}

void SafeArea::OnRefreshBanner() {
    // Skips the comparison in Refresh, since the banner can change while the safe area stays the
    // same.
    if (_rt) ApplySafeArea(engine::Screen::deviceSafeArea());
}

void SafeArea::ApplySafeArea(engine::Rect r) {
    _lastSafeArea = r;
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    Log::D("SafeArea.ApplySafeArea", "ScreenSize w = " + std::to_string(w) + "     h = " + std::to_string(h));
    // Compute divides by both sizes, so without them the anchors are left as they were.
    if (w <= 0 || h <= 0) {
        Log::E("SafeArea.ApplySafeArea", "screen has no size");
        return;
    }
    const ServiceAds& ads = ServiceAds::Instance();
    const Layout l = Compute(r, _needIgnoreX, _needIgnoreY, static_cast<float>(w), static_cast<float>(h),
                             _rt->rect().height, ads.GetBannerHeight(), ads.BannerIsTop());
    Rect = l.area;
    _rt->SetAnchors(l.anchorMin, l.anchorMax);
}

}  // namespace org::quorvel::framework::utils
