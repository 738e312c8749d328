/*
 * Holds the three ad adapters and a repeating check that asks again for whatever is not loaded.
 * Init drops the previous setup, initialises the adapters, subscribes to their events and starts
 * the check, which then reschedules itself on the service's own scheduler. Banner events flow
 * through here to the screen insets and on to listeners, and reward events are passed straight on.
 * Nothing repeats unless the owner keeps advancing the scheduler.
 */
#include "framework/services/ads/ServiceAds.h"

#include "engine/core/Application.h"
#include "engine/platform/Screen.h"
#include "framework/analytics/ServiceTrackers.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework::services {

void ServiceAds::Init(std::shared_ptr<AdsData> adsData, bool isDebug,
                      std::shared_ptr<BannerWrappepAbstract> bannerWrapper,
                      std::shared_ptr<InterstitialWrappepAbstract> interstitialWrapper,
                      std::shared_ptr<RewardWrappepAbstract> rewardWrapper) {
    Log::D("ServiceAds.Init", std::string("is debug = ") + (isDebug ? "True" : "False"));
    // Clears any earlier setup before the new adapters are stored, so a second Init leaves neither
    // old subscriptions nor a second check chain.
    Reset();
    _data = adsData ? std::move(adsData) : std::make_shared<AdsData>();
    _bannerWrapper = std::move(bannerWrapper);
    _interstitialWrapper = std::move(interstitialWrapper);
    _rewardWrapper = std::move(rewardWrapper);
    if (_bannerWrapper) _bannerWrapper->Init(_data->Banner, _data->OrbisAppId);
    if (_interstitialWrapper) _interstitialWrapper->Init(_data->Insterstitial);
    if (_rewardWrapper) _rewardWrapper->Init(_data->Reward);
    // Subscribed after the adapters' own Init, so an event raised inside that Init does not reach
    // the service.
    if (_bannerWrapper) _bannerWrapper->OnRefreshBanner.Add({this, &ServiceAds::OnBannerRefresh});
    if (_rewardWrapper) _rewardWrapper->OnRefresh.Add({this, &ServiceAds::OnRewardRefresh});
    // The first check runs at once, so loading does not wait out the first 5 seconds.
    CheckInternetConnection();
}

void ServiceAds::OnBannerRefresh() {
    // The insets are updated before listeners hear of the change, so a layout that reacts already
    // reads the new ones.
    PublishBannerInset();
    OnRefreshBanner.Invoke();
}

void ServiceAds::PublishBannerInset() const {
    const float height = GetBannerHeight();
    const bool top = BannerIsTop();
    // Exactly one side gets the height: a banner of 100 at the bottom gives (100, 0), the same
    // banner at the top (0, 100).
    engine::Screen::SetCoveredInsets(top ? 0.0f : height, top ? height : 0.0f);
}

void ServiceAds::Unsubscribe() {
    if (_bannerWrapper) _bannerWrapper->OnRefreshBanner.Remove({this, &ServiceAds::OnBannerRefresh});
    if (_rewardWrapper) _rewardWrapper->OnRefresh.Remove({this, &ServiceAds::OnRewardRefresh});
}

void ServiceAds::Reset() {
    // Must come before the pointers are dropped: an adapter that someone else still holds would
    // otherwise go on calling the service.
    Unsubscribe();
    // Drops every pending call on the shared clock, including those scheduled by networks and
    // adapters, not just the check.
    _scheduler.CancelAll();
    _check = 0;
    _bannerWrapper.reset();
    _interstitialWrapper.reset();
    _rewardWrapper.reset();
    _data.reset();
    // Comes after the banner adapter is released, so its height no longer counts towards the
    // insets.
    PublishBannerInset();
}

void ServiceAds::CheckInternetConnection() {
    // Rescheduled before anything else, so the early return below skips only this round and the
    // check tries again 5 seconds later.
    _check = _scheduler.After(CHECK_SECONDS, [this] { CheckInternetConnection(); });
    if (IsNetworkReachable && !IsNetworkReachable()) {
        engine::Debug::Log("Error. Check internet connection!");
        return;
    }
    if (_bannerWrapper && !_bannerWrapper->IsLoad()) _bannerWrapper->Request();
    if (_interstitialWrapper && !_interstitialWrapper->IsLoad()) _interstitialWrapper->Request();
    if (_rewardWrapper && _data) {
        // A copy: a request may answer at once and a listener may change the settings.
        const std::vector<AdIdData> ads = _data->Reward.Ads;
        // The adapter is tested on each turn because a listener reached through Request may call
        // Reset, which empties the pointer in the middle of the loop.
        for (const AdIdData& ad : ads)
            if (_rewardWrapper && !_rewardWrapper->IsAvailable(ad.Name)) _rewardWrapper->Request(ad.Name);
    }
}

void ServiceAds::ShowBannerIfNeeded() {
    if (_data && _data->Banner.IsShowInStart) ShowBanner();
}

void ServiceAds::ShowBanner() {
    if (!_bannerWrapper) return Log::E("ServiceAds.ShowBanner", "_bannerAdHelper is null");
    _bannerWrapper->Show();
}

void ServiceAds::HideBanner() {
    if (!_bannerWrapper) return Log::E("ServiceAds.HideBanner", "_bannerAdHelper is null");
    _bannerWrapper->Hide();
}

void ServiceAds::BannerToTop() {
    if (!_bannerWrapper) return Log::E("ServiceAds.BannerToTop", "_bannerAdHelper is null");
    _bannerWrapper->ToTop(true);
}

void ServiceAds::BannerToBottom() {
    if (!_bannerWrapper) return Log::E("ServiceAds.BannerToBottom", "_bannerAdHelper is null");
    _bannerWrapper->ToTop(false);
}

float ServiceAds::GetBannerHeight() const {
    // A pretend height wins over the real banner, even while one is shown.
    if (_fakeBannerHeigth != 0.0f) return _fakeBannerHeigth;
    return _bannerWrapper ? _bannerWrapper->GetHeight() : 0.0f;
}

void ServiceAds::EmulateBanner() {
    // Toggles between 0 and 100. No adapter is involved, so the insets and the event are sent from
    // here.
    _fakeBannerHeigth = _fakeBannerHeigth == 0.0f ? EMULATED_BANNER_HEIGHT : 0.0f;
    PublishBannerInset();
    OnRefreshBanner.Invoke();
}

void ServiceAds::TryShowInterstitial(const std::string& /*fromPlace*/, const std::string& name) {
    if (!_interstitialWrapper) return Log::E("ServiceAds.ShowInterstitial", "_interstitialAdHelper is null");
    // The place is not used; the adapter decides whether an ad really appears.
    _interstitialWrapper->Show(name);
}

void ServiceAds::ShowVideoRewarded(const std::string& name, const std::string& fromPlace, AdCallback onComplete,
                                   AdCallback onFail) {
    if (!_rewardWrapper) {
        Log::E("ServiceAds.ShowVideoRewarded", "_videoRewardAdHelper is null");
        // Told, so that a screen waiting on the video never waits for ever.
        if (onFail) onFail();
        return;
    }
    const bool shown = _rewardWrapper->Show(name, std::move(onComplete), std::move(onFail));
    if (shown && _data && _data->Insterstitial.RewardIsRestartDelay && _interstitialWrapper) {
        ServiceTrackers::Instance().Reward(fromPlace);
        _interstitialWrapper->RefreshDelay();
    }
}

void ServiceAds::ShowAnyVideoRewarded(const std::string& fromPlace, AdCallback onComplete, AdCallback onFail) {
    if (!_rewardWrapper) {
        Log::E("ServiceAds.ShowVideoRewarded", "_videoRewardAdHelper is null");
        if (onFail) onFail();
        return;
    }
    // The order of Reward.Ads is the preference: with the first slot unavailable and the next two
    // ready, the second is picked.
    const AdIdData* pick = nullptr;
    if (_data)
        for (const AdIdData& ad : _data->Reward.Ads)
            if (_rewardWrapper->IsAvailable(ad.Name)) {
                pick = &ad;
                break;
            }
    if (!pick) {
        if (onFail) onFail();
        return;
    }
    // Copied because pick points into the settings' list, which a listener called during Show may
    // change.
    const std::string name = pick->Name;
    const bool shown = _rewardWrapper->Show(name, std::move(onComplete), std::move(onFail));
    // A trace, not an error: most of these answers are true.
    Log::D(std::string("result = ") + (shown ? "True" : "False"));
    // A video that did not start is neither reported to analytics nor allowed to restart the
    // interstitial wait.
    if (!shown) return;
    ServiceTrackers::Instance().Reward(fromPlace);
    // The data and adapter are tested again because code called during Show may have reset the
    // service.
    if (_data && _data->Insterstitial.RewardIsRestartDelay && _interstitialWrapper) _interstitialWrapper->RefreshDelay();
}

bool ServiceAds::IsRewardAvailable(const std::string& name) const {
    return _rewardWrapper && _rewardWrapper->IsAvailable(name);
}

bool ServiceAds::IsAnyRewardAvailable() const {
    // Before Init there is no slot list to search, so the answer is false.
    if (!_rewardWrapper || !_data) return false;
    for (const AdIdData& ad : _data->Reward.Ads)
        if (_rewardWrapper->IsAvailable(ad.Name)) return true;
    return false;
}

}  // namespace org::quorvel::framework::services
