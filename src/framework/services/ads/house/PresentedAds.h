#pragma once
// Ad objects whose creative comes from a loader and which the current AdPresenter draws: the
// house network and the HTTP one differ only in how a load gets its creative.
#include <functional>
#include <memory>
#include <string>

#include "framework/services/ads/AdScheduler.h"
#include "framework/services/ads/house/AdPresenter.h"
#include "framework/services/ads/network/AdNetwork.h"

namespace org::quorvel::framework::services::ads {

// How one load ends: a creative (null for "our own promotion"), its seconds (0: the network's
// default), or an error when nothing was got.
struct LoadOutcome {
    bool ok = false;
    std::shared_ptr<const AdCreative> creative;
    double seconds = 0.0;
    std::string error;
};

struct AdSource {
    // Starts a load; the callback runs later, on the main thread, unless the ad is gone by then.
    std::function<void(std::function<void(LoadOutcome)>)> load;
    // The ad went on screen.
    std::function<void(const AdCreative* creative)> shown;
    AdScheduler* scheduler = nullptr;  // plays ads out when no presenter draws them
    double interstitialCloseSeconds = 3.0;
    double rewardedSeconds = 8.0;
};

std::shared_ptr<BannerView> MakePresentedBanner(AdSource source, bool top);
std::shared_ptr<InterstitialAd> MakePresentedInterstitial(AdSource source);
std::shared_ptr<RewardedAd> MakePresentedRewarded(AdSource source);

}  // namespace org::quorvel::framework::services::ads
