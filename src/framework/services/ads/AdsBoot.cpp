/*
 * Picks the ad network that the run's settings ask for and builds the banner, interstitial and
 * reward adapters around that one shared instance. ServiceAds receives the adapters, while the
 * ticker on the host object holds the network as well. From then on each Update drives both the
 * network and the scheduler that the network and the interstitial adapter were given.
 */
#include "framework/services/ads/AdsBoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/log/Log.h"
#include "framework/services/ads/AdsSettings.h"
#include "framework/services/ads/ServiceAds.h"
#include "framework/services/ads/house/HouseAdNetwork.h"
#include "framework/services/ads/http/HttpAdNetwork.h"
#include "framework/services/ads/wrappers/BannerWrapper.h"
#include "framework/services/ads/wrappers/InterstitialWrapper.h"
#include "framework/services/ads/wrappers/RewardWrapper.h"

namespace org::quorvel::framework::services {

void AdsTicker::Update() {
    // Polled before the clock moves, so events the network hands over now come ahead of the
    // delayed calls that fall due this frame.
    if (network) network->Poll();
    ServiceAds::Instance().Scheduler().Advance(engine::Time::deltaTime());
}

namespace {
std::shared_ptr<ads::AdNetwork> MakeNetwork(const AdsSettings& settings, AdScheduler& scheduler) {
    switch (settings.backend) {
        case AdsSettings::Backend::None: return nullptr;
        case AdsSettings::Backend::Http:
            // Off unless configured.
            if (settings.url.empty()) {
                Log::E("ServiceAds.Start", "the http ad back end needs an address (--ads-url or \"url\" in ads.json)");
                return nullptr;
            }
            return std::make_shared<ads::HttpAdNetwork>(scheduler, settings.url);
        case AdsSettings::Backend::House: break;
    }
    ads::HouseAdSettings house;
    house.fillRate = settings.fillRate;
    house.latencySeconds = settings.latencySeconds;
    return std::make_shared<ads::HouseAdNetwork>(scheduler, house);
}
}  // namespace

bool StartAds(const std::shared_ptr<AppData>& appData, engine::GameObject* host) {
    if (!appData || !host) return false;
    ServiceAds& service = ServiceAds::Instance();
    const AdsSettings& settings = AdsSettings::Current();
    std::shared_ptr<ads::AdNetwork> network = MakeNetwork(settings, service.Scheduler());
    // Leaves before Reset, so a run without a network does not touch the service or the host.
    if (!network) {
        Log::D("ServiceAds.Start", std::string("no ad network (") + AdsSettings::BackendName(settings.backend) + ")");
        return false;
    }
    // Done before the ticker's network is replaced, so on a second start the service lets go of
    // its old adapters first.
    service.Reset();
    // An existing ticker is reused; a second one on the host would advance the ad clock twice per
    // frame.
    auto* ticker = host->GetComponent<AdsTicker>();
    if (!ticker) ticker = host->AddComponent<AdsTicker>();
    ticker->network = network;
    // The settings stay in the application record, where remote configuration changes them.
    std::shared_ptr<AdsData> data(appData, &appData->Ads);
    // data points at the Ads member but shares ownership of the whole AppData, so the record lives
    // as long as the service holds it and later changes are seen without a copy.
    service.Init(data, appData->IsDebug, std::make_shared<BannerWrapper>(network),
                 std::make_shared<InterstitialWrapper>(network, service.Scheduler()),
                 std::make_shared<RewardWrapper>(network));
    return true;
}

}  // namespace org::quorvel::framework::services
