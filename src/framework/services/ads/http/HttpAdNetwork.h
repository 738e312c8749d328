#pragma once
// An ad server over HTTP. Each load asks the configured URL for the next creative,
//   GET <url>?format=banner|interstitial|rewarded&unit=<ad unit id>
//   -> {"id": "...", "image": "https://.../ad.png", "duration": 15, "click": "https://..."}
// then fetches the picture; every shown ad is reported with
//   GET <url>?event=impression&format=...&unit=...&id=<creative id>
// Requests run on the fetcher's worker (libcurl); their answers come back through Poll on the
// main thread. An answer that is not such an object, a picture that does not decode, a slow or
// huge answer, all fail the load with a logged reason.
#include <memory>
#include <string>

#include "framework/net/HttpFetcher.h"
#include "framework/services/ads/AdScheduler.h"
#include "framework/services/ads/house/AdPresenter.h"
#include "framework/services/ads/network/AdNetwork.h"

namespace org::quorvel::framework::services::ads {

struct HttpAdLimits {
    net::FetchLimits answer{5000, 3000, 64 << 10, 2};
    net::FetchLimits picture{10000, 3000, 4 << 20, 3};
    int maxPictureSide = 4096;
    double minDuration = 1.0, maxDuration = 60.0;
};

// Reads one creative answer; false with the reason when it is not a creative we show.
bool ParseCreativeAnswer(const std::string& body, const HttpAdLimits& limits, AdCreative& out, double& duration,
                         std::string& imageUrl, std::string& error);

class HttpAdNetwork : public AdNetwork, public std::enable_shared_from_this<HttpAdNetwork> {
public:
    HttpAdNetwork(AdScheduler& scheduler, std::string url, HttpAdLimits limits = {});

    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, bool top) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;
    void Poll() override { _fetcher.Poll(); }

    // Asks for a creative; done runs on the main thread with it, or with null and the reason.
    using Loaded = std::function<void(std::shared_ptr<const AdCreative>, double duration, const std::string& error)>;
    void Load(const std::string& format, const std::string& unitId, Loaded done);
    void ReportImpression(const std::string& format, const std::string& unitId, const std::string& creativeId);

    AdScheduler& scheduler() { return _scheduler; }
    std::size_t Outstanding() const { return _fetcher.Outstanding(); }

private:
    std::string Query(const std::string& params) const;

    AdScheduler& _scheduler;
    std::string _url;
    HttpAdLimits _limits;
    net::HttpFetcher _fetcher;
};

// Percent-encodes a query value.
std::string UrlEncode(const std::string& text);

}  // namespace org::quorvel::framework::services::ads
