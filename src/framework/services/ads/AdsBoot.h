#pragma once
// Starts advertising once remote configuration has answered: the network of this run's
// AdsSettings behind the three adapters, and a ticker on the boot object that runs the ad clock.
#include <memory>

#include "engine/core/Component.h"
#include "framework/boot/AppData.h"
#include "framework/services/ads/network/AdNetwork.h"

namespace org::quorvel::framework::services {

// Advances the ad clock with scaled frame time (so a paused match pauses the delays) and lets
// the network hand its events over.
class AdsTicker : public engine::Component {
public:
    std::shared_ptr<ads::AdNetwork> network;
    void Update() override;
};

// True when the service was started (false for the "none" back end or an HTTP one without URL).
bool StartAds(const std::shared_ptr<AppData>& appData, engine::GameObject* host);

}  // namespace org::quorvel::framework::services
