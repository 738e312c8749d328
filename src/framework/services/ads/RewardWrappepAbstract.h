#pragma once
// The rewarded-video side of an ad network, as the ad service sees it. A network's adapter
// derives from it; every rewarded ad slot is kept loaded and shown by its name.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Callback.h"
#include "framework/boot/AppData.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework::services {

class RewardWrappepAbstract {
public:
    using AdCallback = std::function<void()>;
    virtual ~RewardWrappepAbstract() = default;

    virtual void Init(const AdData& data) {
        (void)data;
        Log::ENI("RewardWrappepAbstract.Init");
    }
    virtual bool IsLoad() {
        Log::ENI("RewardWrappepAbstract.IsLoad");
        return false;
    }
    // Every slot.
    virtual bool Request() {
        Log::ENI("RewardWrappepAbstract.Request");
        return false;
    }
    // Starts loading the named slot.
    virtual bool Request(const std::string& name) {
        (void)name;
        Log::ENI("RewardWrappepAbstract.Request");
        return false;
    }
    virtual void Show() { Log::ENI("RewardWrappepAbstract.Show"); }
    // Shows the named slot; true when it started, after which exactly one callback follows.
    virtual bool Show(const std::string& name, AdCallback callbackComplete, AdCallback callbackFail) {
        (void)name;
        (void)callbackComplete;
        (void)callbackFail;
        return false;
    }
    virtual bool IsAvailable(const std::string& name) = 0;
    virtual void Hide() { Log::ENI("RewardWrappepAbstract.Hide"); }

    // (slot name, whether it can be shown now)
    engine::Event<std::string_view, bool> OnRefresh;

protected:
    void Refresh(const std::string& name, bool value) { OnRefresh.Invoke(name, value); }
};

}  // namespace org::quorvel::framework::services
