#pragma once
// The interstitial adapter: one ad of the network loaded at a time, and the timing of the game's
// interstitials (none during the start delay, none within the delay between two ads).
#include <memory>

#include "framework/services/ads/AdScheduler.h"
#include "framework/services/ads/InterstitialWrappepAbstract.h"
#include "framework/services/ads/network/AdNetwork.h"

namespace org::quorvel::framework::services {

class InterstitialWrapper : public InterstitialWrappepAbstract {
public:
    InterstitialWrapper(std::shared_ptr<ads::AdNetwork> network, AdScheduler& scheduler)
        : _network(std::move(network)), _scheduler(scheduler) {}
    ~InterstitialWrapper() override;

    // data is read again at every use, so later remote values of the delays apply.
    void Init(const InterstitialAdData& data) override;
    bool IsLoad() override { return _interstitialView != nullptr; }
    bool Request() override;
    void Show() override { Show(std::string()); }
    void Show(const std::string& name) override;
    void RefreshDelay() override;
    void Hide() override {}

    bool isAvailable() const { return _isAvailable; }

private:
    void AvailableDelay(int seconds);
    void Available();
    void Clear();

    std::shared_ptr<ads::AdNetwork> _network;
    AdScheduler& _scheduler;
    const InterstitialAdData* _data = nullptr;
    std::shared_ptr<ads::InterstitialAd> _interstitialView;
    bool _isAvailable = false;
    AdScheduler::Id _delayEnd = 0;
};

}  // namespace org::quorvel::framework::services
