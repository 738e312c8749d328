#pragma once
// Which ad network serves this run and how it behaves, for trying every path by hand: the
// developer's "ads.json" beside the saves, then the command line on top.
//   {"backend": "house" | "http" | "none", "fill": 0..1, "latency": seconds, "url": "http://..."}
#include <optional>
#include <string>

namespace org::quorvel::framework::services {

struct AdsSettings {
    enum class Backend { House, Http, None };

    Backend backend = Backend::House;
    double fillRate = 1.0;
    double latencySeconds = 0.5;
    // The HTTP back end's server; empty keeps it off.
    std::string url;

    static constexpr const char* FILE_NAME = "ads.json";

    // The file's values over the defaults; a missing file gives the defaults, a damaged one or a
    // wrong value is logged and that value left out.
    static AdsSettings Load(const std::string& folder);
    static std::optional<Backend> ParseBackend(const std::string& name);
    static const char* BackendName(Backend backend);

    // The settings of this run, read by the boot when advertising starts. No network until the
    // executable sets them (tests that boot the game get no ads unless they ask).
    static AdsSettings& Current() {
        static AdsSettings current = [] {
            AdsSettings none;
            none.backend = Backend::None;
            return none;
        }();
        return current;
    }
};

}  // namespace org::quorvel::framework::services
