#pragma once
// The authored resource catalogue: each resource's start value and icon.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/services/save/ServiceSaveData.h"

namespace engine {
class Sprite;
}

struct ResourceConfig {
    std::string Id;
    // Asset path of the icon; Sprite is filled by whoever loads images.
    std::string SpriteName;
    std::shared_ptr<engine::Sprite> Sprite;
    int DefaultValue = 0;
};

class ResourcesConfigData {
public:
    static constexpr std::string_view RESOURCE_FILE = "data/resources.json";

    std::vector<ResourceConfig> Resources;

    // The first entry with that identifier, or null.
    const ResourceConfig* Find(std::string_view id) const;
    // The catalogue packaged with the game (RESOURCE_FILE); null, logged, when missing or unreadable.
    static std::unique_ptr<ResourcesConfigData> LoadDefault();
};

template <>
struct org::quorvel::framework::services::JsonRecord<ResourcesConfigData> {
    static std::string Write(const ResourcesConfigData& data);
    static bool Read(std::string_view json, ResourcesConfigData& out);
};
