/*
 * Reads the optional developer settings file. A missing file quietly gives the defaults, while a
 * damaged one is handed to SetAside first.
 */
#include "framework/platform/DeveloperSettings.h"

#include <nlohmann/json.hpp>

#include "framework/services/save/ServiceSaveData.h"

namespace org::quorvel::framework {

using org::quorvel::framework::services::ServiceSaveData;

DeveloperSettings DeveloperSettings::Load(const std::string& folder) {
    DeveloperSettings settings;
    const std::string path = folder + "/" + FILE_NAME;
    const std::optional<std::string> text = ServiceSaveData::ReadFileText(path);
    if (!text) return settings;
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so
    // fails the check below.
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    const auto remote = j.is_object() ? j.find("remote_config") : j.end();
    // The key may be absent: {} is accepted, {"remote_config": 5} is set aside.
    if (!j.is_object() || (remote != j.end() && !remote->is_string())) {
        ServiceSaveData::SetAside(path, "DeveloperSettings.Load", "expected {\"remote_config\": \"URL or path\"}");
        return settings;
    }
    if (remote != j.end()) settings.remoteConfig = remote->get<std::string>();
    return settings;
}

}  // namespace org::quorvel::framework
