/*
 * Keeps one interstitial loading or ready and limits how often one is shown. Init requests the
 * first ad and starts the opening delay; Show needs both a finished delay and a loaded ad, then
 * requests the next ad and starts the delay again. The two run independently, so either may be
 * ready first.
 */
#include "framework/services/ads/wrappers/InterstitialWrapper.h"

#include "framework/log/Log.h"

namespace org::quorvel::framework::services {

// The pending callback captures this, so it must not outlive the wrapper.
InterstitialWrapper::~InterstitialWrapper() { _scheduler.Cancel(_delayEnd); }

void InterstitialWrapper::Init(const InterstitialAdData& data) {
    _data = &data;
    Request();
    AvailableDelay(_data->StartDelay);
}

void InterstitialWrapper::AvailableDelay(int seconds) {
    _isAvailable = false;
    Log::S("InterstitialAdHelper.AvailableDelay", "False     with delay = " + std::to_string(seconds));
    // Without this, an older timer with 5 seconds left would end a new 30 second delay after 5.
    _scheduler.Cancel(_delayEnd);
    _delayEnd = 0;
    if (seconds > 0)
        _delayEnd = _scheduler.After(seconds, [this] { Available(); });
    else
        Available();
}

void InterstitialWrapper::Available() {
    _delayEnd = 0;
    _isAvailable = true;
    Log::S("InterstitialAdHelper.AvailableDelay", "True");
}

void InterstitialWrapper::RefreshDelay() { AvailableDelay(_data ? _data->DelayBetweenAds : 0); }

void InterstitialWrapper::Clear() {
    if (!_interstitialView) return;
    // The ad may live on elsewhere, for instance on screen; without its handlers it can no longer
    // call into this wrapper.
    _interstitialView->OnAdLoaded = nullptr;
    _interstitialView->OnAdFailedToLoad = nullptr;
    _interstitialView->OnAdOpening = nullptr;
    _interstitialView->OnAdClosed = nullptr;
    _interstitialView.reset();
}

bool InterstitialWrapper::Request() {
    const std::string id = _data && !_data->Ads.empty() ? _data->Ads.front().Id() : std::string();
    Log::D("InterstitialAdHelper.RequestInterstitial", "with id = " + id);
    if (id.empty()) Log::E("InterstitialAdHelper.RequestInterstitial", "InsterstitialId is null or empty");
    Clear();
    _interstitialView = _network ? _network->CreateInterstitial(id) : nullptr;
    if (!_interstitialView) return true;
    ads::InterstitialAd* ad = _interstitialView.get();
    ad->OnAdLoaded = [] { Log::S("InterstitialAdHelper.OnAdLoaded"); };
    // Clear resets this very handler while it runs, which relies on the network calling a copy, as
    // Fire in PresentedAds.cpp does.
    ad->OnAdFailedToLoad = [this, ad](const std::string& message) {
        Log::E("InterstitialAdHelper.OnAdLoaded", message);
        // Dropped, so the service's next check asks for another.
        if (ad == _interstitialView.get()) Clear();
    };
    ad->OnAdOpening = [] { Log::S("InterstitialAdHelper.OnAdOpening"); };
    ad->OnAdClosed = [] { Log::S("InterstitialAdHelper.OnAdClosed"); };
    ad->LoadAd(ads::AdRequest{});
    return true;
}

void InterstitialWrapper::Show(const std::string& name) {
    if (!_isAvailable) return Log::T("InterstitialAdHelper.Show", "Fail -> delay not ended");
    if (!_interstitialView || !_interstitialView->IsLoaded()) return Log::E("InterstitialAdHelper.Show", "not loaded");
    Log::S("InterstitialAdHelper.Show", "show with id = " + name);
    // The network keeps the ad on screen alive; this adapter is done with it.
    std::shared_ptr<ads::InterstitialAd> shown = _interstitialView;
    shown->Show();
    Request();
    // The delay starts once Show has returned, without waiting for OnAdClosed.
    RefreshDelay();
}

}  // namespace org::quorvel::framework::services
