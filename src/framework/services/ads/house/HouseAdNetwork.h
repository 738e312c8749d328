#pragma once
// The house ad network: our own promotions, served with a settable fill rate and load latency so
// that failed loads happen and are handled like any network's. Loads finish on the ad clock, on
// the main thread; what is shown is drawn by the current AdPresenter.
#include <memory>
#include <random>

#include "framework/services/ads/AdScheduler.h"
#include "framework/services/ads/house/PresentedAds.h"
#include "framework/services/ads/network/AdNetwork.h"

namespace org::quorvel::framework::services::ads {

struct HouseAdSettings {
    double fillRate = 1.0;        // share of loads that get an ad, 0 to 1
    double latencySeconds = 0.5;  // how long a load takes
    double interstitialCloseSeconds = 3.0;
    double rewardedSeconds = 8.0;
    std::uint32_t seed = 1;  // fills draw on a generator of their own, not the game's
};

class HouseAdNetwork : public AdNetwork {
public:
    HouseAdNetwork(AdScheduler& scheduler, HouseAdSettings settings);

    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, bool top) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;

    const HouseAdSettings& settings() const { return _settings; }
    AdScheduler& scheduler() { return _scheduler; }
    // Draws whether one load gets an ad.
    bool DrawFill();

private:
    AdSource Source(const std::string& unitId);

    AdScheduler& _scheduler;
    HouseAdSettings _settings;
    std::minstd_rand _random;
};

}  // namespace org::quorvel::framework::services::ads
