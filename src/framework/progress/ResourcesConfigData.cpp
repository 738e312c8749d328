/*
 * Converts the resource catalogue between JSON text and a vector of entries, and finds entries by
 * identifier. LoadDefault only names the packaged path and the type; the JsonRecord specialisation
 * supplies the parsing and writing for it.
 */
#include "framework/progress/ResourcesConfigData.h"

#include <nlohmann/json.hpp>

#include "framework/assets/JsonFields.h"

const ResourceConfig* ResourcesConfigData::Find(std::string_view id) const {
    for (const auto& r : Resources) {
        // Points into the vector, so the result is valid only until Resources is changed or
        // destroyed.
        if (r.Id == id) return &r;
    }
    return nullptr;
}

std::unique_ptr<ResourcesConfigData> ResourcesConfigData::LoadDefault() {
    return org::quorvel::framework::services::ServiceSaveData::LoadJsonResource<ResourcesConfigData>(RESOURCE_FILE);
}

std::string org::quorvel::framework::services::JsonRecord<ResourcesConfigData>::Write(const ResourcesConfigData& data) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& r : data.Resources) {
        nlohmann::ordered_json e{{"Id", r.Id}};
        if (!r.SpriteName.empty()) e["Sprite"] = r.SpriteName;
        e["DefaultValue"] = r.DefaultValue;
        list.push_back(std::move(e));
    }
    return nlohmann::ordered_json{{"Resources", std::move(list)}}.dump(2);
}

bool org::quorvel::framework::services::JsonRecord<ResourcesConfigData>::Read(std::string_view json, ResourcesConfigData& out) {
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // turns into false.
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("Resources") || !j["Resources"].is_array()) return false;
    // Emptied only after the outer shape is accepted, so a rejected document leaves the caller's
    // entries untouched.
    out.Resources.clear();
    using org::quorvel::framework::JsonFields;
    const std::string file(ResourcesConfigData::RESOURCE_FILE);
    org::quorvel::framework::ForEachRecord(j["Resources"], "ResourcesConfigData.Read", file, "Id",
                                           [&](const nlohmann::json&, const JsonFields& f) {
        ResourceConfig r;
        // Leaves the lambda, not Read: this record is dropped and the following ones are still
        // visited.
        if (!f.RequiredString("Id", r.Id)) return;
        r.SpriteName = f.String("Sprite");
        r.DefaultValue = f.Int("DefaultValue", 0);
        out.Resources.push_back(std::move(r));
    });
    return true;
}
