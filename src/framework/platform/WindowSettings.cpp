/*
 * Loads and saves the window's size and fullscreen flag as a small JSON file. Load takes the file
 * whole or not at all, falling back to the defaults, and Save clamps the sizes so that they pass
 * Load's range check.
 */
#include "framework/platform/WindowSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <span>

#include "framework/log/Log.h"
#include "framework/services/save/ServiceSaveData.h"

namespace org::quorvel::framework {

using org::quorvel::framework::services::ServiceSaveData;

namespace {
std::string PathIn(const std::string& folder) { return folder + "/" + WindowSettings::FILE_NAME; }

bool ReadSize(const nlohmann::json& j, const char* key, int& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    // Read as 64 bits so that 5000000000 is rejected by the range check and not narrowed to some
    // other int first.
    const auto v = it->get<std::int64_t>();
    if (v < WindowSettings::MIN_SIZE || v > WindowSettings::MAX_SIZE) return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

WindowSettings WindowSettings::Load(const std::string& folder) {
    WindowSettings settings;
    const std::string path = PathIn(folder);
    const std::optional<std::string> text = ServiceSaveData::ReadFileText(path);
    if (!text) return settings;
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    // Filled separately, so a good width followed by a bad height does not leak into the defaults
    // returned.
    WindowSettings read;
    const auto full = j.is_object() ? j.find("fullscreen") : j.end();
    // The order matters: the object test guards the key lookups, and the end test guards
    // is_boolean.
    if (!j.is_object() || !ReadSize(j, "width", read.width) || !ReadSize(j, "height", read.height) ||
        full == j.end() || !full->is_boolean()) {
        ServiceSaveData::SetAside(path, "WindowSettings.Load", "expected {\"width\": 320..16384, \"height\": 320..16384, \"fullscreen\": bool}");
        return settings;
    }
    read.fullscreen = full->get<bool>();
    return read;
}

bool WindowSettings::Save(const std::string& folder) const {
    // A window dragged smaller than the game can use opens at the smallest size next time.
    const nlohmann::json j = {{"width", std::clamp(width, MIN_SIZE, MAX_SIZE)},
                              {"height", std::clamp(height, MIN_SIZE, MAX_SIZE)},
                              {"fullscreen", fullscreen}};
    const std::string text = j.dump(2) + "\n";
    // The folder may not exist yet on a first run.
    ServiceSaveData::CreateDirectoryRecursive(folder, false);
    // The bytes are only viewed, so text has to live until the write returns.
    if (ServiceSaveData::WriteFileAtomic(PathIn(folder), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())))
        return true;
    Log::E("WindowSettings.Save", "cannot write " + PathIn(folder));
    return false;
}

}  // namespace org::quorvel::framework
