/*
 * Builds ads that need no server: each Create call wraps an AdSource whose load waits on the ad
 * clock and then reports a fill or a failure. The source holds plain pointers to this network and
 * its scheduler, so both must stay alive while the ads can load or play.
 */
#include "framework/services/ads/house/HouseAdNetwork.h"

#include <algorithm>

#include "framework/services/ads/house/PresentedAds.h"

namespace org::quorvel::framework::services::ads {

HouseAdNetwork::HouseAdNetwork(AdScheduler& scheduler, HouseAdSettings settings)
    : _scheduler(scheduler), _settings(settings), _random(settings.seed) {
    // Out-of-range settings are pulled in, so settings() may differ from what was passed: a fill
    // rate of 1.7 reads back as 1.
    _settings.fillRate = std::clamp(_settings.fillRate, 0.0, 1.0);
    _settings.latencySeconds = std::max(0.0, _settings.latencySeconds);
}

bool HouseAdNetwork::DrawFill() {
    // Both ends return without using the generator; in between, a rate of 0.3 fills when the draw
    // is below 0.3.
    if (_settings.fillRate >= 1.0) return true;
    if (_settings.fillRate <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(_random) < _settings.fillRate;
}

AdSource HouseAdNetwork::Source(const std::string& unitId) {
    AdSource source;
    source.scheduler = &_scheduler;
    source.interstitialCloseSeconds = _settings.interstitialCloseSeconds;
    source.rewardedSeconds = _settings.rewardedSeconds;
    // Our promotions: the presenter picks one when it draws, so a load only waits and draws its luck.
    source.load = [this, unitId](std::function<void(LoadOutcome)> done) {
        LoadOutcome outcome;
        // The result is settled when the load starts and only delivered later; an empty unit id
        // fails without using up a draw.
        outcome.ok = !unitId.empty() && DrawFill();
        if (!outcome.ok) outcome.error = unitId.empty() ? "no ad unit id" : "no fill";
        _scheduler.After(_settings.latencySeconds, [done = std::move(done), outcome] { done(outcome); });
    };
    return source;
}

std::shared_ptr<BannerView> HouseAdNetwork::CreateBannerView(const std::string& unitId, bool top) {
    return MakePresentedBanner(Source(unitId), top);
}

std::shared_ptr<InterstitialAd> HouseAdNetwork::CreateInterstitial(const std::string& unitId) {
    return MakePresentedInterstitial(Source(unitId));
}

std::shared_ptr<RewardedAd> HouseAdNetwork::CreateRewarded(const std::string& unitId) {
    return MakePresentedRewarded(Source(unitId));
}

}  // namespace org::quorvel::framework::services::ads
