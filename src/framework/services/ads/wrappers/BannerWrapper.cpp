/*
 * Runs one banner view for the ad service: Init stores the settings, Request creates and loads a
 * view, and the view's events update the state that Show, Hide and GetHeight check. Init has to
 * come before Request, which otherwise only logs an error. Changes to the view's state end in
 * Refresh.
 */
#include "framework/services/ads/wrappers/BannerWrapper.h"

#include "engine/core/Application.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework::services {

// Only the address is kept, so the settings must outlive this wrapper.
void BannerWrapper::Init(const BannerAdData& data, const std::string& /*secondNetworkAppId*/) { _data = &data; }

// Returns true on every path, even when nothing was requested, so the result does not tell whether
// a view exists.
bool BannerWrapper::Request() {
    if (!_data || _data->Ads.empty()) {
        Log::E("BannerWrapper.Request", "no banner ad unit in the settings");
        return true;
    }
    const AdIdData& ad = _data->Ads.front();
    if (!_data->IsAvailable) return true;
    Log::D("BannerWrapper.Request", "with id = " + ad.Name);
    // The settings win again at each request, so a side chosen through ToTop lasts only until the
    // next one.
    IsTop = _data->IsBannerTop;
    const std::string& id =
        engine::Application::platform() == engine::RuntimePlatform::Android ? ad.IdAndroid : ad.IdIOS;
    if (id.empty()) Log::E("ServiceAds.RequestBanner", "BannerId is null or empty");
    _bannerView = _network ? _network->CreateBannerView(id, IsTop) : nullptr;
    if (!_bannerView) return true;
    ads::BannerView* view = _bannerView.get();
    // The captured pointer identifies the view, so an event from one that has been replaced can be
    // told apart and ignored.
    view->OnAdLoaded = [this, view] { OnLoaded(view); };
    view->OnAdFailedToLoad = [this, view](const std::string& m) { OnFailedToLoad(view, m); };
    view->OnAdOpening = [](const std::string& t) { Log::S("BannerAdHelper.OnAdOpening", "Banner " + t); };
    view->OnAdClosed = [](const std::string& t) { Log::S("BannerAdHelper.OnAdClosed", "Banner " + t); };
    view->LoadAd(ads::AdRequest{});
    view->Hide();
    return true;
}

void BannerWrapper::OnLoaded(ads::BannerView* view) {
    if (view != _bannerView.get()) return;  // a view already replaced
    Log::S("BannerAdHelper.HandlerOnAdLoaded", "banner is loaded");
    _bannerIsLoaded = true;
    // Show ends in Refresh itself, so either branch refreshes.
    if (_data && _data->IsShowInStart)
        Show();
    else
        Refresh();
}

void BannerWrapper::OnFailedToLoad(ads::BannerView* view, const std::string& message) {
    if (view != _bannerView.get()) return;
    Log::E("BannerAdHelper.HandlerOnAdFailedToLoad", message);
    // With the view gone IsLoad returns false, though the request had made it true.
    _bannerView.reset();
    Refresh();
}

void BannerWrapper::Show() { SetShown(true, "BannerWrapper.Show"); }
void BannerWrapper::Hide() { SetShown(false, "BannerWrapper.Hide"); }

void BannerWrapper::SetShown(bool shown, const char* title) {
    if (!_bannerIsLoaded) return Log::E(title, "_bannerIsLoaded = false");
    if (!_bannerView) return;
    Log::D(title);
    if (shown) _bannerView->Show();
    else _bannerView->Hide();
    // Changes only after the call has reached a view; a refused Show leaves it as it was.
    _isBannerShow = shown;
    Refresh();
}

void BannerWrapper::ToTop(bool value) {
    if (!_bannerView) return;
    _bannerView->SetPosition(value);
    IsTop = value;
    Refresh();
}

float BannerWrapper::GetHeight() {
    if (!_bannerView) return 0.0f;
    const float height = _bannerView->GetHeightInPixels();
    Log::D("ServiceAds.GetBannerHeight", "height = " + std::to_string(height));
    // A banner that is loading or hidden counts as 0 high, whatever the view reports.
    return _bannerIsLoaded && _isBannerShow ? height : 0.0f;
}

}  // namespace org::quorvel::framework::services
