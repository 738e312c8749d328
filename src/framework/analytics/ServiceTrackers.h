#pragma once
// Turns an event name and a parameter table into one analytics event named "st_" + name.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "framework/core/Singleton.h"

namespace org::quorvel::framework::services {

// Only whole numbers and strings are sent; the other kinds exist so a caller's table can hold
// them, and are left out with a logged error.
using TrackerValue = std::variant<std::int32_t, std::string, std::int64_t, double, float, bool>;
// In enumeration order.
using TrackerParams = std::vector<std::pair<std::string, TrackerValue>>;

class ServiceTrackers : public LazySingleton<ServiceTrackers> {
public:
    static constexpr std::string_view PREFIX = "st_";

    // Without a table the event goes out without parameters.
    void Send(std::string_view name, const TrackerParams* parameters = nullptr);
    void Send(std::string_view name, const TrackerParams& parameters) { Send(name, &parameters); }
    // "ad_reward" with "from"; nothing when from is empty.
    void Reward(std::string_view from);

private:
    friend class LazySingleton<ServiceTrackers>;
    ServiceTrackers() = default;
};

}  // namespace org::quorvel::framework::services
