#pragma once
// Advertising service, minimal form: the banner facts layouts read, and rewarded videos through
// one reward adapter. Before a reward adapter is given, every rewarded ad is unavailable and a
// request for one fails at once.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Callback.h"
#include "framework/boot/AppData.h"
#include "framework/services/ads/RewardWrappepAbstract.h"

namespace org::quorvel::framework::services {

class ServiceAds {
public:
    static ServiceAds& Instance() {
        static ServiceAds instance;
        return instance;
    }

    using AdCallback = std::function<void()>;

    // The rewarded slots (data.Ads, asked for by name) and the adapter that serves them; the
    // service keeps the adapter for the run. Null takes it away (no rewarded ads).
    void InitReward(const AdData& data, std::shared_ptr<RewardWrappepAbstract> rewardWrapper);

    // Banner and interstitial requests of the results and in-game screens; no network, no ad.
    void ShowBanner() {}
    void HideBanner() {}
    void TryShowInterstitial(const std::string& fromPlace = {}, const std::string& name = {}) {
        (void)fromPlace;
        (void)name;
    }

    // The named rewarded video; exactly one callback follows, onFail at once when it cannot show.
    void ShowVideoRewarded(const std::string& name, const std::string& fromPlace = {}, AdCallback onComplete = {},
                           AdCallback onFail = {});
    // The first available rewarded video; without one, onFail at once.
    void ShowAnyVideoRewarded(const std::string& fromPlace, AdCallback onComplete, AdCallback onFail);
    bool IsRewardAvailable(const std::string& name) const;
    bool IsAnyRewardAvailable() const;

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
    // A rewarded slot became available or unavailable: (name, isAvailable).
    engine::Event<std::string_view, bool> OnRefreshVideoReward;

private:
    ServiceAds() = default;
    void OnRewardRefresh(std::string_view name, bool isAvailable) { OnRefreshVideoReward.Invoke(name, isAvailable); }

    float _fakeBannerHeigth = 0.0f;
    AdData _reward;
    std::shared_ptr<RewardWrappepAbstract> _rewardWrapper;
};

}  // namespace org::quorvel::framework::services
