/*
 * Turns the wheel's JSON text into colours and prizes, dropping single bad entries instead of
 * refusing the whole text. FromJson and LoadDefault both hand back a config even on failure, so
 * callers can use the result without a null check and meet an empty prize list instead.
 */
#include "menus/spin/SpinConfig.h"

#include <nlohmann/json.hpp>

#include "framework/log/Log.h"

std::unique_ptr<SpinConfig> SpinConfig::FromJson(std::string_view json, std::string_view source) {
    auto config = std::make_unique<SpinConfig>();
    if (!org::quorvel::framework::services::JsonRecord<SpinConfig>::Read(json, *config))
        Log::E("SpinConfig.Load", std::string(source) + " is not a wheel");
    return config;
}

bool org::quorvel::framework::services::JsonRecord<SpinConfig>::Read(std::string_view json, SpinConfig& out) {
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // test turns into false.
    const auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    SpinConfig* config = &out;
    const std::string where(SpinConfig::RESOURCE_FILE);
    // Reports a list of the wrong type once; the blocks below then skip it, while a list that is
    // simply absent passes in silence.
    for (const char* list : {"Colors", "Prizes"})
        if (j.contains(list) && !j[list].is_array())
            Log::E("SpinConfig.Load", where + ": \"" + list + "\" must be a list, not " + j[list].type_name() + "; using none");
    if (j.contains("Colors") && j["Colors"].is_array()) {
        for (const auto& c : j["Colors"]) {
            auto color = c.is_string() ? engine::Color::FromHex(c.get<std::string>()) : std::nullopt;
            if (color) config->Colors.push_back(*color);
            else Log::E("SpinConfig.Load", where + ": \"Colors\" holds " + c.dump() + ", not a colour \"#RRGGBB\"; left out");
        }
    }
    if (j.contains("Prizes") && j["Prizes"].is_array()) {
        for (const auto& p : j["Prizes"]) {
            const bool named = p.is_object() && p.contains("Name") && p["Name"].is_string() && !p["Name"].get<std::string>().empty();
            const bool counted = p.is_object() && p.contains("Count") && p["Count"].is_number_integer();
            // Held as long long so the range test comes before narrowing to int. A count that is
            // no integer, 3.0 included, becomes 0 and fails the test below.
            const long long count = counted ? p["Count"].get<long long>() : 0;
            if (!named || count < 1 || count > 1000000) {
                Log::E("SpinConfig.Load", where + ": prize " + (p.is_object() ? p.dump() : std::string("?")) +
                                              " needs a string \"Name\" and a whole number \"Count\" from 1 to 1000000; left out");
                continue;
            }
            config->Prizes.push_back({p["Name"].get<std::string>(), static_cast<int>(count)});
        }
    }
    // The empty test also guards the modulo against zero. 8 prizes pass with 45 degrees each; 7
    // leave a remainder of 3 and are reported, but still kept.
    if (!config->Prizes.empty() && 360 % config->Prizes.size() != 0)
        Log::E("SpinConfig.Load", where + ": " + std::to_string(config->Prizes.size()) +
                                      " prizes do not divide the wheel evenly; it will stop off its segments");
    return true;
}

std::unique_ptr<SpinConfig> SpinConfig::LoadDefault() {
    auto config = org::quorvel::framework::services::ServiceSaveData::LoadJsonResource<SpinConfig>(RESOURCE_FILE);
    return config ? std::move(config) : std::make_unique<SpinConfig>();
}
