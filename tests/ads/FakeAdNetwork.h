/*
 * Gives a test hand control over ads: the Create calls keep each ad in a list per format and share
 * it with the caller, LoadAd only notes the request, and Finish, Earn and Close raise the
 * callbacks attached by the code under test. Flags change before a callback fires, so a handler
 * that queries the ad sees its new state. LogLines separately hooks the platform log so that tests
 * can count messages.
 */
#pragma once
// An ad network the test drives by hand: every ad it made is kept, loads end when the test says,
// and a shown ad opens, earns and closes on the test's word.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Callback.h"
#include "framework/services/ads/network/AdNetwork.h"

namespace ads_test {

namespace net = org::quorvel::framework::services::ads;

template <class F, class... A>
void Fire(const F& f, A&&... a) {
    // Calls a copy, because a handler may replace the callback it was called from or release the
    // ad that owns it. An unset callback is skipped.
    F copy = f;
    if (copy) copy(std::forward<A>(a)...);
}

struct FakeBanner : net::BannerView {
    std::string unitId;
    bool top = false, loading = false, visible = false;
    float height = 120.0f;
    void LoadAd(const net::AdRequest&) override { loading = true; }
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    void SetPosition(bool t) override { top = t; }
    float GetHeightInPixels() const override { return height; }
    void Finish(bool ok) {
        loading = false;
        if (ok) Fire(OnAdLoaded);
        else Fire(OnAdFailedToLoad, std::string("no fill"));
    }
};

template <class Base>
struct FakeFullScreen : Base {
    std::string unitId;
    bool loading = false, loaded = false, shown = false;
    void LoadAd(const net::AdRequest&) override { loading = true; }
    // A shown ad counts as used up, although its loaded flag stays set.
    bool IsLoaded() const override { return loaded && !shown; }
    void Show() override {
        shown = true;
        // Fires inside Show, so the opening handler has run before Show returns. The name needs
        // this-> because the base class depends on a template parameter.
        Fire(this->OnAdOpening);
    }
    void Finish(bool ok) {
        loading = false;
        loaded = ok;
        if (ok) Fire(this->OnAdLoaded);
        else Fire(this->OnAdFailedToLoad, std::string("no fill"));
    }
};
using FakeInterstitial = FakeFullScreen<net::InterstitialAd>;
struct FakeRewarded : FakeFullScreen<net::RewardedAd> {
    // Earning and closing are separate calls, so a test can close without a reward or close twice.
    void Earn() { Fire(OnUserEarnedReward); }
    void Close() { Fire(OnAdClosed); }
};

class FakeAdNetwork : public net::AdNetwork {
public:
    std::shared_ptr<net::BannerView> CreateBannerView(const std::string& id, bool top) override {
        auto b = std::make_shared<FakeBanner>();
        b->unitId = id;
        b->top = top;
        // The list shares ownership with the caller, so an ad the adapter has dropped can still be
        // inspected, and references to it survive growth of the list.
        banners.push_back(b);
        return b;
    }
    std::shared_ptr<net::InterstitialAd> CreateInterstitial(const std::string& id) override {
        auto i = std::make_shared<FakeInterstitial>();
        i->unitId = id;
        interstitials.push_back(i);
        return i;
    }
    std::shared_ptr<net::RewardedAd> CreateRewarded(const std::string& id) override {
        auto r = std::make_shared<FakeRewarded>();
        r->unitId = id;
        rewarded.push_back(r);
        return r;
    }
    // The newest ad of each kind (the one the adapter holds).
    FakeBanner& banner() { return *banners.back(); }
    // Needs at least one ad of the kind to have been created.
    FakeInterstitial& interstitial() { return *interstitials.back(); }
    FakeRewarded& reward() { return *rewarded.back(); }

    std::vector<std::shared_ptr<FakeBanner>> banners;
    std::vector<std::shared_ptr<FakeInterstitial>> interstitials;
    std::vector<std::shared_ptr<FakeRewarded>> rewarded;
};

// Platform log lines written while it lives.
struct LogLines {
    std::vector<std::string> lines;
    // Captures this, so the object must stay where it was built. The text is copied because a view
    // need not outlive the call.
    engine::Callback<void(std::string_view, std::string_view, engine::LogKind)> hook{
        [this](std::string_view t, std::string_view, engine::LogKind) { lines.emplace_back(t); }};
    LogLines() { engine::Application::logMessageReceived += hook; }
    ~LogLines() { engine::Application::logMessageReceived -= hook; }
    std::size_t Count(const std::string& text) const {
        std::size_t n = 0;
        // Adds 0 or 1 per line, so a line holding the text twice counts once.
        for (const std::string& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
};

}  // namespace ads_test
