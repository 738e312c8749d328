// Remote configuration's two readers: a server's answer and the cached last good one. Any bytes are
// read or refused with a reason; what is read holds only the kinds the defaults ask for, and a
// cache that was read writes and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/services/remoteconfig/RemoteConfigValues.h"

using namespace org::quorvel::framework::services;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const ConfigValues defaults = {
        {"reward_multiplier", std::int64_t{3}},        {"coins_reward_min", std::int64_t{30}},
        {"coins_reward_max", std::int64_t{50}},        {"interstitial_start_delay", std::int64_t{30}},
        {"interstitial_delay_between_ads", std::int64_t{60}}, {"banner_show", false},
    };
    const AnswerRead answer = ReadConfigAnswer(text, defaults);
    if (answer.ok != answer.error.empty()) std::abort();
    for (const auto& [key, value] : answer.values) {
        const auto it = defaults.find(key);
        if (it == defaults.end() || it->second.index() != value.index()) std::abort();
    }

    ConfigCache cache, again;
    std::string error;
    if (ReadConfigCache(text, cache, error)) {
        if (!ReadConfigCache(WriteConfigCache(cache), again, error)) std::abort();
        if (again.values != cache.values || again.fetchTime != cache.fetchTime || again.throttledUntil != cache.throttledUntil)
            std::abort();
        (void)FormatUtc(cache.fetchTime);
        (void)FormatUtc(cache.throttledUntil);
    }
    return 0;
}
