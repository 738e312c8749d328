#pragma once
// The two texts remote configuration reads: a server's answer and the cache of the last good one.
// Both are outside input: anything malformed is refused whole with a reason, never half applied.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/services/remoteconfig/RemoteConfigService.h"

namespace org::quorvel::framework::services {

struct AnswerRead {
    bool ok = false;
    std::string error;  // why it was refused
    ConfigValues values;
};

// A JSON object from keys to values; an empty body sets nothing. A key that has a default must
// hold a value of the default's kind: a whole number ("30" counts, as services often send text)
// or a switch (true, false, "true", "false"). Keys without a default are left out.
AnswerRead ReadConfigAnswer(std::string_view body, const ConfigValues& defaults);

struct ConfigCache {
    ConfigValues values;
    std::int64_t fetchTime = 0;       // UTC seconds of the answer
    std::int64_t throttledUntil = 0;  // UTC seconds; the server asked not to be asked before
};

std::string WriteConfigCache(const ConfigCache& cache);
// False (with the reason) for anything but a cache this game wrote.
bool ReadConfigCache(std::string_view text, ConfigCache& out, std::string& error);

// "2026-12-24T09:30:00Z"
std::string FormatUtc(std::int64_t utcSeconds);

}  // namespace org::quorvel::framework::services
