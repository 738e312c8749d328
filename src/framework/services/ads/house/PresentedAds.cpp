/*
 * Turns an AdSource into ad objects: a load fills in the creative, a show hands it to the current
 * AdPresenter, and the presenter's callbacks come back as the ad's events. StartLoad works on the
 * banner and the full-screen template alike, so both expose the fields it touches. Ads must be
 * owned by a shared_ptr, because loading and showing call shared_from_this; the Make functions at
 * the end take care of that.
 */
#include "framework/services/ads/house/PresentedAds.h"

namespace org::quorvel::framework::services::ads {

namespace {

// Handlers may be reset or their ad dropped by what they call: run a copy.
template <class F, class... A>
void Fire(const F& handler, A&&... args) {
    F copy = handler;
    if (copy) copy(std::forward<A>(args)...);
}

// One load at a time; its outcome reaches the ad only while the ad lives.
template <class Ad>
void StartLoad(const std::shared_ptr<Ad>& ad) {
    // A LoadAd during a running load is ignored, not queued.
    if (!ad->source.load || ad->loading) return;
    ad->loading = true;
    std::weak_ptr<Ad> weak = ad;
    ad->source.load([weak](LoadOutcome outcome) {
        std::shared_ptr<Ad> self = weak.lock();
        // The flag also drops a second answer to a load that has already ended.
        if (!self || !self->loading) return;
        // Cleared before any handler runs, so a handler may start the next load itself.
        self->loading = false;
        if (!outcome.ok) return Fire(self->OnAdFailedToLoad, outcome.error);
        // The ad's state is complete before OnAdLoaded fires, so that handler can show the ad
        // straight away.
        self->loaded = true;
        self->creative = std::move(outcome.creative);
        self->seconds = outcome.seconds;
        Fire(self->OnAdLoaded);
    });
}

class PresentedBanner : public BannerView, public std::enable_shared_from_this<PresentedBanner> {
public:
    PresentedBanner(AdSource s, bool top) : source(std::move(s)), _top(top) {}
    ~PresentedBanner() override {
        // HideBanner does not say whose banner it hides, so only a view that counts itself as
        // visible calls it.
        if (_visible)
            if (AdPresenter* p = AdPresenter::Current()) p->HideBanner();
    }
    void LoadAd(const AdRequest&) override { StartLoad(shared_from_this()); }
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

    AdSource source;
    bool loading = false, loaded = false;
    std::shared_ptr<const AdCreative> creative;
    double seconds = 0.0;

private:
    void Present() {
        if (!loaded || !_wantVisible) return;
        // An impression is reported each time the banner goes from hidden to visible; moving a
        // visible one to the other edge draws it again without a new report.
        const bool first = !_visible;
        _visible = true;
        if (first && source.shown) source.shown(creative.get());
        AdPresenter* p = AdPresenter::Current();
        if (!p) return;
        // Held weakly, so a presenter that keeps the click callback does not keep a dropped banner
        // alive.
        std::weak_ptr<PresentedBanner> weak = shared_from_this();
        p->ShowBanner(_top, creative, [weak] {
            if (auto self = weak.lock()) {
                Fire(self->OnAdOpening, std::string("opened"));
                Fire(self->OnAdClosed, std::string("closed"));
            }
        });
    }

    bool _top;
    bool _wantVisible = false;
    bool _visible = false;
};

// What interstitials and rewarded videos share: a load, one show, and the screen that plays it.
template <class Base>
class PresentedFullScreen : public Base, public std::enable_shared_from_this<PresentedFullScreen<Base>> {
public:
    PresentedFullScreen(AdSource s, bool rewarded) : source(std::move(s)), _rewarded(rewarded) {}
    void LoadAd(const AdRequest&) override { StartLoad(this->shared_from_this()); }
    // Turns false for good at the first Show, so another show needs a new ad object.
    bool IsLoaded() const override { return loaded && !_shown; }
    void Show() override {
        if (!IsLoaded()) return;
        _shown = true;
        // The callbacks keep the ad alive while it is on screen, whoever else lets go of it.
        auto self = this->shared_from_this();
        FullScreenAd ad;
        ad.rewarded = _rewarded;
        // The creative's own time wins: 15 from the load gives 15, while 0 on a rewarded ad falls
        // back to rewardedSeconds, 8 unless set otherwise.
        ad.seconds = seconds > 0.0 ? seconds : _rewarded ? source.rewardedSeconds : source.interstitialCloseSeconds;
        ad.creative = creative;
        // The impression is reported on opening, so a show the presenter refuses reports none.
        ad.onOpened = [self] {
            if (self->source.shown) self->source.shown(self->creative.get());
            Fire(self->OnAdOpening);
        };
        ad.onEarned = [self] { self->Earned(); };
        ad.onClosed = [self] { Fire(self->OnAdClosed); };
        if (AdPresenter* p = AdPresenter::Current()) {
            if (!p->ShowFullScreen(std::move(ad))) Refused();
            return;
        }
        // No screen to draw on: the ad plays out on the ad clock alone.
        Fire(ad.onOpened);
        if (!source.scheduler) return;
        // The lambda's copy of the callbacks keeps the ad alive until its time is up; the reward
        // has to come before the close.
        source.scheduler->After(ad.seconds, [ad] {
            Fire(ad.onEarned);
            Fire(ad.onClosed);
        });
    }

    AdSource source;
    bool loading = false, loaded = false;
    std::shared_ptr<const AdCreative> creative;
    double seconds = 0.0;

private:
    // Specialised below for each kind of ad, because only RewardedAd has events for a reward and
    // for a refused show.
    void Earned();
    void Refused();
    bool _rewarded;
    bool _shown = false;
};

template <>
void PresentedFullScreen<InterstitialAd>::Earned() {}
template <>
void PresentedFullScreen<RewardedAd>::Earned() {
    Fire(OnUserEarnedReward);
}
// An interstitial has no event for this, so a refused one stays silent.
template <>
void PresentedFullScreen<InterstitialAd>::Refused() {}
template <>
void PresentedFullScreen<RewardedAd>::Refused() {
    Fire(OnAdFailedToShow, std::string("another ad is on screen"));
}

}  // namespace

std::shared_ptr<BannerView> MakePresentedBanner(AdSource source, bool top) {
    return std::make_shared<PresentedBanner>(std::move(source), top);
}
std::shared_ptr<InterstitialAd> MakePresentedInterstitial(AdSource source) {
    return std::make_shared<PresentedFullScreen<InterstitialAd>>(std::move(source), false);
}
std::shared_ptr<RewardedAd> MakePresentedRewarded(AdSource source) {
    return std::make_shared<PresentedFullScreen<RewardedAd>>(std::move(source), true);
}

}  // namespace org::quorvel::framework::services::ads
