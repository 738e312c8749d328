#pragma once
// Keeps the build's analytics configuration. The events go through ServiceTrackers.
#include "framework/boot/AppData.h"
#include "framework/core/Singleton.h"

namespace org::quorvel::framework::services {

class ServiceAnalytics : public LazySingleton<ServiceAnalytics> {
public:
    void Init(const AnalyticsData& data) { _data = data; }
    const AnalyticsData& Data() const { return _data; }

private:
    friend class LazySingleton<ServiceAnalytics>;
    ServiceAnalytics() = default;
    AnalyticsData _data;
};

}  // namespace org::quorvel::framework::services
