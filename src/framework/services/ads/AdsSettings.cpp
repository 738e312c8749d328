/*
 * Reads the ad settings from a JSON file on top of the defaults, checking each key by itself so
 * that one bad value does not cost the others.
 */
#include "framework/services/ads/AdsSettings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "framework/log/Log.h"

namespace org::quorvel::framework::services {

// The match is exact and case-sensitive: "HTTP" gives nullopt, which Load logs while it keeps the
// default back end.
std::optional<AdsSettings::Backend> AdsSettings::ParseBackend(const std::string& name) {
    if (name == "house") return Backend::House;
    if (name == "http") return Backend::Http;
    if (name == "none") return Backend::None;
    return std::nullopt;
}

const char* AdsSettings::BackendName(Backend backend) {
    switch (backend) {
        case Backend::House: return "house";
        case Backend::Http: return "http";
        case Backend::None: return "none";
    }
    // Reached only by a value outside the enum.
    return "house";
}

AdsSettings AdsSettings::Load(const std::string& folder) {
    AdsSettings s;
    const std::filesystem::path path = std::filesystem::path(folder) / FILE_NAME;
    std::error_code ec;
    // The error_code overload does not throw, so a missing or unreadable folder simply counts as
    // no file.
    if (!std::filesystem::is_regular_file(path, ec)) return s;
    std::ifstream in(path, std::ios::binary);
    // With exceptions switched off, a syntax error or an empty file yields a discarded value,
    // which the next check catches.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::E("AdsSettings.Load", "not a JSON object: " + path.string());
        return s;
    }
    if (auto it = j.find("backend"); it != j.end()) {
        const auto backend = it->is_string() ? ParseBackend(it->get<std::string>()) : std::nullopt;
        if (backend) s.backend = *backend;
        else Log::E("AdsSettings.Load", "\"backend\" must be \"house\", \"http\" or \"none\"");
    }
    // Both ends are allowed. A file with fill 1.5 and latency 2 logs the fill, keeps fillRate at
    // 1.0 and still sets latencySeconds to 2.
    if (auto it = j.find("fill"); it != j.end()) {
        if (it->is_number() && it->get<double>() >= 0.0 && it->get<double>() <= 1.0) s.fillRate = it->get<double>();
        else Log::E("AdsSettings.Load", "\"fill\" must be a number from 0 to 1");
    }
    if (auto it = j.find("latency"); it != j.end()) {
        if (it->is_number() && it->get<double>() >= 0.0 && it->get<double>() <= 60.0) s.latencySeconds = it->get<double>();
        else Log::E("AdsSettings.Load", "\"latency\" must be a number of seconds from 0 to 60");
    }
    if (auto it = j.find("url"); it != j.end()) {
        if (it->is_string()) s.url = it->get<std::string>();
        else Log::E("AdsSettings.Load", "\"url\" must be a text");
    }
    return s;
}

}  // namespace org::quorvel::framework::services
