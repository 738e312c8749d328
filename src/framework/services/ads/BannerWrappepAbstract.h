#pragma once
// The banner side of an ad network, as the ad service sees it.
#include <string>

#include "engine/core/Callback.h"
#include "framework/boot/AppData.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework::services {

class BannerWrappepAbstract {
public:
    virtual ~BannerWrappepAbstract() = default;

    // Pixels of screen the banner covers while shown.
    virtual float GetHeight() = 0;
    virtual void ToTop(bool value) { (void)value; }
    // secondNetworkAppId: kept for a second network's adapters; ours ignore it.
    virtual void Init(const BannerAdData& data, const std::string& secondNetworkAppId) {
        (void)data;
        (void)secondNetworkAppId;
        Log::ENI("BannerWrappepAbstract.Init");
    }
    virtual bool IsLoad() = 0;
    virtual bool Request() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool GetIsShow() { return false; }

    bool IsTop = false;
    bool IsShow() { return GetIsShow(); }

    engine::Event<> OnRefreshBanner;

protected:
    void Refresh() { OnRefreshBanner.Invoke(); }
};

}  // namespace org::quorvel::framework::services
