#pragma once
// The interstitial side of an ad network, as the ad service sees it. The adapter owns the timing:
// whether a Show puts an ad on screen is its decision.
#include <string>

#include "framework/boot/AppData.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework::services {

class InterstitialWrappepAbstract {
public:
    virtual ~InterstitialWrappepAbstract() = default;

    virtual void Init(const InterstitialAdData& data) {
        (void)data;
        Log::ENI("InterstitialWrappepAbstract.Init");
    }
    virtual bool IsLoad() {
        Log::ENI("InterstitialWrappepAbstract.IsLoad");
        return false;
    }
    virtual bool Request() {
        Log::ENI("InterstitialWrappepAbstract.Request");
        return false;
    }
    virtual void Show() { Log::ENI("InterstitialWrappepAbstract.Show"); }
    virtual void Show(const std::string& name) {
        (void)name;
        Log::ENI("InterstitialWrappepAbstract.Show");
    }
    // Starts the wait between two interstitials again (a rewarded video counts as one).
    virtual void RefreshDelay() {}
    virtual void Hide() { Log::ENI("InterstitialWrappepAbstract.Hide"); }
};

}  // namespace org::quorvel::framework::services
