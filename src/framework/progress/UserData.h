#pragma once
// The persisted player record: named integer resources in order of first use, and a reserved
// statistics block. Saved as "User.dat" by UserDataController.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/progress/ResourceData.h"
#include "framework/services/save/ServiceSaveData.h"

namespace engine {
class Sprite;
}
class ResourcesConfigData;

class UserData {
public:
    std::string Name;
    std::vector<ResourceData> Resources;
    std::optional<::MiniGamesStatisticData> MiniGamesStatisticData;

    // The entry with that identifier; a missing one is appended with its default value (unsaved).
    // The reference lasts until the next entry is added.
    ResourceData& GetResourceData(std::string_view id);
    // Adds value (may be negative) and returns the new value. No clamping; wraps like 32-bit ints.
    int ChangeResource(std::string_view id, int value);
    void SetResource(std::string_view id, int value);
    // Removes the first entry with that identifier, if any.
    void DeleteResource(std::string_view id);
    std::shared_ptr<engine::Sprite> GetResourceSprite(std::string_view id) const;
    void Init(const ResourcesConfigData* config) { _resourcesConfigData = config; }
    // The catalogue's DefaultValue, or 0 without a catalogue or entry.
    int DefaultValue(std::string_view id) const;
    const ResourcesConfigData* ResourcesConfig() const { return _resourcesConfigData; }

private:
    const ResourcesConfigData* _resourcesConfigData = nullptr;  // not stored
};

template <>
struct org::quorvel::framework::services::BinaryRecord<UserData> {
    static nrbf::Value Write(nrbf::Document& doc, const UserData& data);
    static bool Read(const nrbf::Value& value, UserData& out);
};

template <>
struct org::quorvel::framework::services::JsonRecord<UserData> {
    static std::string Write(const UserData& data);
    static bool Read(std::string_view json, UserData& out);
};
