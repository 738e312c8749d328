#pragma once
// Switches for trying the services by hand, kept in "developer.json" beside the preferences; the
// command line overrides each. A missing file means no switches; a damaged one is set aside, logged
// and ignored.
#include <string>

namespace org::quorvel::framework {

struct DeveloperSettings {
    // Remote configuration's server: an http(s) or file URL, or a local path. Empty: none.
    std::string remoteConfig;

    static constexpr const char* FILE_NAME = "developer.json";

    static DeveloperSettings Load(const std::string& folder);
};

}  // namespace org::quorvel::framework
