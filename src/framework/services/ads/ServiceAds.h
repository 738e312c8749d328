#pragma once
// The one door to advertising: a banner, interstitials between games and rewarded videos by name,
// each served by an adapter of some ad network. The service keeps whatever is not loaded asked
// for every 5 seconds and passes availability on, so reward buttons enable or grey themselves.
// Before Init (or with an adapter missing) banner and interstitial calls log an error and reward
// calls fail at once.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Callback.h"
#include "framework/boot/AppData.h"
#include "framework/services/ads/AdScheduler.h"
#include "framework/services/ads/BannerWrappepAbstract.h"
#include "framework/services/ads/InterstitialWrappepAbstract.h"
#include "framework/services/ads/RewardWrappepAbstract.h"

namespace org::quorvel::framework::services {

class ServiceAds {
public:
    static ServiceAds& Instance() {
        static ServiceAds instance;
        return instance;
    }

    using AdCallback = std::function<void()>;
    static constexpr double CHECK_SECONDS = 5.0;
    static constexpr float EMULATED_BANNER_HEIGHT = 100.0f;

    // adsData is borrowed for the run (remote configuration may change its delays later); any
    // adapter may be null.
    void Init(std::shared_ptr<AdsData> adsData, bool isDebug, std::shared_ptr<BannerWrappepAbstract> bannerWrapper,
              std::shared_ptr<InterstitialWrappepAbstract> interstitialWrapper,
              std::shared_ptr<RewardWrappepAbstract> rewardWrapper);
    // Back to the state before Init (tests, and a second boot in one process).
    void Reset();

    const AdsData* Data() const { return _data.get(); }
    bool IsInitialized() const { return _data != nullptr; }
    bool BannerIsTop() const { return _bannerWrapper && _bannerWrapper->IsTop; }

    void ShowBannerIfNeeded();
    void ShowBanner();
    void HideBanner();
    void BannerToTop();
    void BannerToBottom();
    float GetBannerHeight() const;
    // Switches a pretend banner of 100 pixels on or off (screenshots, layout checks).
    void EmulateBanner();

    void TryShowInterstitial(const std::string& fromPlace = {}, const std::string& name = {});

    // The named rewarded video; exactly one callback follows, onFail at once when it cannot show.
    void ShowVideoRewarded(const std::string& name, const std::string& fromPlace = {}, AdCallback onComplete = {},
                           AdCallback onFail = {});
    // The first available rewarded video; without one, onFail at once.
    void ShowAnyVideoRewarded(const std::string& fromPlace = {}, AdCallback onComplete = {}, AdCallback onFail = {});
    bool IsRewardAvailable(const std::string& name) const;
    bool IsAnyRewardAvailable() const;

    // The clock every ad delay runs on; the boot's ticker advances it with scaled frame time.
    AdScheduler& Scheduler() { return _scheduler; }
    // Whether the device can reach the network; without it the keep-loaded check is skipped.
    std::function<bool()> IsNetworkReachable;

    // The banner changed (loaded, shown, hidden, moved, failed).
    engine::Event<> OnRefreshBanner;
    // A rewarded slot became available or unavailable: (name, isAvailable).
    engine::Event<std::string_view, bool> OnRefreshVideoReward;

private:
    ServiceAds() = default;
    void CheckInternetConnection();
    void OnBannerRefresh();
    // The screen's safe area leaves the banner's strip out, so layouts keep clear of it.
    void PublishBannerInset() const;
    void OnRewardRefresh(std::string_view name, bool isAvailable) { OnRefreshVideoReward.Invoke(name, isAvailable); }
    void Unsubscribe();

    // Declared first so it goes last: the wrappers cancel their pending calls when they go.
    AdScheduler _scheduler;
    AdScheduler::Id _check = 0;
    std::shared_ptr<AdsData> _data;
    std::shared_ptr<BannerWrappepAbstract> _bannerWrapper;
    std::shared_ptr<InterstitialWrappepAbstract> _interstitialWrapper;
    std::shared_ptr<RewardWrappepAbstract> _rewardWrapper;
    float _fakeBannerHeigth = 0.0f;
};

}  // namespace org::quorvel::framework::services
