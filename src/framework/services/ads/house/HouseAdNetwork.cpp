#include "framework/services/ads/house/HouseAdNetwork.h"

#include <algorithm>

#include "framework/services/ads/house/AdPresenter.h"

namespace org::quorvel::framework::services::ads {

namespace {

// Handlers may be reset or their ad dropped by what they call: run a copy.
template <class F, class... A>
void Fire(const F& handler, A&&... args) {
    F copy = handler;
    if (copy) copy(std::forward<A>(args)...);
}

// One load: after the latency, loaded or failed, unless the ad is gone by then.
template <class Ad>
void StartLoad(HouseAdNetwork& network, const std::shared_ptr<Ad>& ad, const std::string& unitId) {
    ad->loading = true;
    std::weak_ptr<Ad> weak = ad;
    const bool fill = network.DrawFill();
    network.scheduler().After(network.settings().latencySeconds, [weak, fill, unitId] {
        std::shared_ptr<Ad> self = weak.lock();
        if (!self || !self->loading) return;
        self->loading = false;
        if (unitId.empty()) return Fire(self->OnAdFailedToLoad, std::string("no ad unit id"));
        if (!fill) return Fire(self->OnAdFailedToLoad, std::string("no fill"));
        self->loaded = true;
        Fire(self->OnAdLoaded);
    });
}

class HouseBanner : public BannerView, public std::enable_shared_from_this<HouseBanner> {
public:
    HouseBanner(HouseAdNetwork& network, std::string unitId, bool top)
        : _network(network), _unitId(std::move(unitId)), _top(top) {}
    ~HouseBanner() override {
        if (_visible)
            if (AdPresenter* p = AdPresenter::Current()) p->HideBanner();
    }
    void LoadAd(const AdRequest&) override { StartLoad(_network, shared_from_this(), _unitId); }
    void Show() override {
        _wantVisible = true;
        Present();
    }
    void Hide() override {
        _wantVisible = false;
        if (!_visible) return;
        _visible = false;
        if (AdPresenter* p = AdPresenter::Current()) p->HideBanner();
    }
    void SetPosition(bool top) override {
        _top = top;
        if (_visible) Present();
    }
    float GetHeightInPixels() const override {
        AdPresenter* p = AdPresenter::Current();
        return p ? p->BannerHeightPixels() : 0.0f;
    }

    bool loading = false;
    bool loaded = false;

private:
    void Present() {
        if (!loaded || !_wantVisible) return;
        _visible = true;
        AdPresenter* p = AdPresenter::Current();
        if (!p) return;
        std::weak_ptr<HouseBanner> weak = shared_from_this();
        p->ShowBanner(_top, nullptr, [weak] {
            if (auto self = weak.lock()) {
                Fire(self->OnAdOpening, std::string("opened"));
                Fire(self->OnAdClosed, std::string("closed"));
            }
        });
    }

    HouseAdNetwork& _network;
    std::string _unitId;
    bool _top;
    bool _wantVisible = false;
    bool _visible = false;
};

// What interstitials and rewarded videos share: a load, one show, and the screen that plays it.
template <class Base>
class HouseFullScreen : public Base, public std::enable_shared_from_this<HouseFullScreen<Base>> {
public:
    HouseFullScreen(HouseAdNetwork& network, std::string unitId, bool rewarded)
        : _network(network), _unitId(std::move(unitId)), _rewarded(rewarded) {}
    void LoadAd(const AdRequest&) override { StartLoad(_network, this->shared_from_this(), _unitId); }
    bool IsLoaded() const override { return loaded && !_shown; }
    void Show() override {
        if (!IsLoaded()) return;
        _shown = true;
        // The callbacks keep the ad alive while it is on screen, whoever else lets go of it.
        auto self = this->shared_from_this();
        FullScreenAd ad;
        ad.rewarded = _rewarded;
        ad.seconds = _rewarded ? _network.settings().rewardedSeconds : _network.settings().interstitialCloseSeconds;
        ad.onOpened = [self] { Fire(self->OnAdOpening); };
        ad.onEarned = [self] { self->Earned(); };
        ad.onClosed = [self] { Fire(self->OnAdClosed); };
        if (AdPresenter* p = AdPresenter::Current()) {
            if (!p->ShowFullScreen(std::move(ad))) Refused();
            return;
        }
        // No screen to draw on: the ad plays out on the ad clock alone.
        Fire(ad.onOpened);
        _network.scheduler().After(ad.seconds, [ad] {
            Fire(ad.onEarned);
            Fire(ad.onClosed);
        });
    }

    bool loading = false;
    bool loaded = false;

private:
    void Earned();
    void Refused();

    HouseAdNetwork& _network;
    std::string _unitId;
    bool _rewarded;
    bool _shown = false;
};

template <>
void HouseFullScreen<InterstitialAd>::Earned() {}
template <>
void HouseFullScreen<RewardedAd>::Earned() {
    Fire(OnUserEarnedReward);
}
template <>
void HouseFullScreen<InterstitialAd>::Refused() {}
template <>
void HouseFullScreen<RewardedAd>::Refused() {
    Fire(OnAdFailedToShow, std::string("another ad is on screen"));
}

}  // namespace

HouseAdNetwork::HouseAdNetwork(AdScheduler& scheduler, HouseAdSettings settings)
    : _scheduler(scheduler), _settings(settings), _random(settings.seed) {
    _settings.fillRate = std::clamp(_settings.fillRate, 0.0, 1.0);
    _settings.latencySeconds = std::max(0.0, _settings.latencySeconds);
}

bool HouseAdNetwork::DrawFill() {
    if (_settings.fillRate >= 1.0) return true;
    if (_settings.fillRate <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(_random) < _settings.fillRate;
}

std::shared_ptr<BannerView> HouseAdNetwork::CreateBannerView(const std::string& unitId, bool top) {
    return std::make_shared<HouseBanner>(*this, unitId, top);
}

std::shared_ptr<InterstitialAd> HouseAdNetwork::CreateInterstitial(const std::string& unitId) {
    return std::make_shared<HouseFullScreen<InterstitialAd>>(*this, unitId, false);
}

std::shared_ptr<RewardedAd> HouseAdNetwork::CreateRewarded(const std::string& unitId) {
    return std::make_shared<HouseFullScreen<RewardedAd>>(*this, unitId, true);
}

}  // namespace org::quorvel::framework::services::ads
