#pragma once
#include <functional>

#include "framework/boot/AppData.h"
#include "framework/core/Singleton.h"

namespace org::quorvel::framework {

// An abstract service with an asynchronous start; the callback may be absent.
class ServiceBase {
public:
    virtual ~ServiceBase() = default;
    virtual void Init(std::function<void()> callbackComplete) = 0;
};

class ServiceLeaderboards : public LazySingleton<ServiceLeaderboards> {
public:
    void Init(const LeaderboardData&) {}
};

}  // namespace org::quorvel::framework
