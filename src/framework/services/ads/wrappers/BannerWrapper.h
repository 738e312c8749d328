/*
 * Fits a network's banner view to the service's banner interface, keeping its own loaded and shown
 * flags because the view offers no query for either.
 */
#pragma once
// The banner adapter: one banner view of the network, requested hidden and shown on demand.
#include <memory>

#include "framework/services/ads/BannerWrappepAbstract.h"
#include "framework/services/ads/network/AdNetwork.h"

namespace org::quorvel::framework::services {

class BannerWrapper : public BannerWrappepAbstract {
public:
    explicit BannerWrapper(std::shared_ptr<ads::AdNetwork> network) : _network(std::move(network)) {}

    float GetHeight() override;
    void ToTop(bool value) override;
    void Init(const BannerAdData& data, const std::string& secondNetworkAppId) override;
    // True as soon as a view exists, even while its ad is still loading; _bannerIsLoaded records
    // the arrival.
    bool IsLoad() override { return _bannerView != nullptr; }
    bool Request() override;
    void Show() override;
    void Hide() override;
    bool GetIsShow() override { return _isBannerShow; }

private:
    void SetShown(bool shown, const char* title);
    void OnLoaded(ads::BannerView* view);
    void OnFailedToLoad(ads::BannerView* view, const std::string& message);

    std::shared_ptr<ads::AdNetwork> _network;
    // Not owned; null until Init.
    const BannerAdData* _data = nullptr;
    // Null before the first request and again after a failed load.
    std::shared_ptr<ads::BannerView> _bannerView;
    bool _bannerIsLoaded = false;
    bool _isBannerShow = false;
};

}  // namespace org::quorvel::framework::services
