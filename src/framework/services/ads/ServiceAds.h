#pragma once
// Advertising service, minimal form: the banner facts layouts read. Before Init there is no banner
// adapter, so the banner has no height and is not at the top.
#include "engine/core/Callback.h"

namespace org::quorvel::framework::services {

class ServiceAds {
public:
    static ServiceAds& Instance() {
        static ServiceAds instance;
        return instance;
    }

    float GetBannerHeight() const { return _fakeBannerHeigth != 0.0f ? _fakeBannerHeigth : 0.0f; }
    bool BannerIsTop() const { return false; }

    // Switches a pretend banner of 100 pixels on or off (screenshots, layout checks).
    void EmulateBanner() {
        _fakeBannerHeigth = _fakeBannerHeigth == 0.0f ? 100.0f : 0.0f;
        OnRefreshBanner.Invoke();
    }

    // The menus ask for the banner when they open; with no ad network in this build there is none.
    void ShowBannerIfNeeded() {}

    // The banner changed (loaded, shown, hidden, moved, failed).
    engine::Event<> OnRefreshBanner;

private:
    ServiceAds() = default;
    float _fakeBannerHeigth = 0.0f;
};

}  // namespace org::quorvel::framework::services
