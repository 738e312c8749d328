#include "framework/sound/SoundData.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "framework/assets/AssetPaths.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework::services {

namespace {
// Clip names stay inside the sounds folder: a table never reaches other files.
bool PlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}
}  // namespace

std::shared_ptr<SoundAssetData> SoundAssetData::Parse(std::string_view json, const std::string& clipsFolder) {
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object() || !doc.contains("sounds") || !doc["sounds"].is_array()) {
        Log::E("SoundAssetData.Parse", "not a sound table");
        return nullptr;
    }
    auto data = std::make_shared<SoundAssetData>();
    for (const auto& item : doc["sounds"]) {
        if (!item.is_object()) {
            Log::E("SoundAssetData.Parse", "a sound record is not an object");
            continue;
        }
        SoundData s;
        s.Id = item.value("id", "");
        if (item.contains("loop") && item["loop"].is_boolean()) s.Loop = item["loop"].get<bool>();
        if (item.contains("isMusic") && item["isMusic"].is_boolean()) s.IsMusic = item["isMusic"].get<bool>();
        if (item.contains("volume") && item["volume"].is_number())
            s.Volume = std::clamp(item["volume"].get<float>(), 0.0f, 1.0f);
        const std::string clip = item.contains("clip") && item["clip"].is_string() ? item["clip"].get<std::string>() : "";
        if (!PlainFileName(clip))
            Log::E("SoundAssetData.Parse", "sound '" + s.Id + "' has no usable clip name '" + clip + "'");
        else if (!(s.Clip = engine::AudioClip::Load(clipsFolder + "/" + clip)))
            Log::E("SoundAssetData.Parse", "sound '" + s.Id + "' plays nothing: cannot read '" + clip + "'");
        data->sounds.push_back(std::move(s));
    }
    return data;
}

std::shared_ptr<SoundAssetData> SoundAssetData::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::E("SoundAssetData.LoadFile", "cannot read '" + path + "'");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::size_t slash = path.find_last_of('/');
    return Parse(text.str(), slash == std::string::npos ? std::string(".") : path.substr(0, slash));
}

std::shared_ptr<SoundAssetData> SoundAssetData::LoadDefault() { return LoadFile(AssetPath("sounds/sounds.json")); }

}  // namespace org::quorvel::framework::services
