#pragma once
// Advertising service, minimal form: the banner facts layouts read. Before Init there is no banner
// adapter, so the banner has no height and is not at the top.
#include <functional>
#include <string>

#include "engine/core/Callback.h"

namespace org::quorvel::framework::services {

class ServiceAds {
public:
    static ServiceAds& Instance() {
        static ServiceAds instance;
        return instance;
    }

    using AdCallback = std::function<void()>;
    // The platform's rewarded video: shows one and answers true, or answers false when none is
    // ready. This build has no ad network, so it stays empty unless a test stands one in.
    std::function<bool(const std::string& fromPlace, AdCallback onComplete, AdCallback onFail)> RewardedPlayer;

    // Banner and interstitial requests of the results and in-game screens; no network, no ad.
    void ShowBanner() {}
    void HideBanner() {}
    void TryShowInterstitial(const std::string& fromPlace = {}, const std::string& name = {}) {
        (void)fromPlace;
        (void)name;
    }
    // The first available rewarded video; without one, onFail at once.
    void ShowAnyVideoRewarded(const std::string& fromPlace, AdCallback onComplete, AdCallback onFail) {
        if (RewardedPlayer && RewardedPlayer(fromPlace, onComplete, onFail)) return;
        if (onFail) onFail();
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
