/*
 * Converts a typed parameter table into the flat list AnalyticsSink takes and logs the event there
 * under the prefixed name. Entries keep the table's order. A value of an unsupported kind costs
 * only its own entry; the event still goes out with the rest.
 */
#include "framework/analytics/ServiceTrackers.h"

#include "framework/analytics/AnalyticsSink.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework::services {

namespace {

const char* TypeName(const TrackerValue& v) {
    // These numbers follow the order of alternatives in TrackerValue and must change with it. Send
    // handles 0 and 1 itself.
    switch (v.index()) {
        case 2: return "int64";
        case 3: return "double";
        case 4: return "float";
        case 5: return "bool";
        default: return "unknown";
    }
}

}  // namespace

void ServiceTrackers::Send(std::string_view name, const TrackerParams* parameters) {
    std::string fullName(PREFIX);
    fullName += name;
    // Null differs from an empty table, which still passes a list, though one with no entries.
    if (!parameters) {
        AnalyticsSink::Instance().LogEvent(fullName, nullptr);
        return;
    }
    std::vector<AnalyticsParameter> list;
    list.reserve(parameters->size());
    for (const auto& [key, value] : *parameters) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            list.push_back({key, true, *i, {}});
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            list.push_back({key, false, 0, *s});
        } else {
            Log::E(std::string("Not supported tracker parameter type = ") + TypeName(value));
        }
    }
    AnalyticsSink::Instance().LogEvent(fullName, &list);
}

void ServiceTrackers::Reward(std::string_view from) {
    if (from.empty()) return;
    TrackerParams params{{"from", std::string(from)}};
    Send("ad_reward", &params);
}

}  // namespace org::quorvel::framework::services
