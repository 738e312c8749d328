/*
 * Turns a JSON sound table into SoundData records and loads their clips. LoadDefault and LoadFile
 * end in Parse, which returns null when the text is not a table; an empty list gives a valid table
 * with no records. A clip that cannot be loaded does not stop the rest.
 */
#include "framework/sound/SoundData.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "framework/assets/AssetPaths.h"
#include "framework/assets/JsonFields.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework::services {

namespace {
// Clip names stay inside the sounds folder: a table never reaches other files.
bool PlainFileName(const std::string& name) {
    // Takes "coin.wav" but not "music/coin.wav"; the backslash is refused as well because it
    // separates folders on Windows.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}
}  // namespace

std::shared_ptr<SoundAssetData> SoundAssetData::Parse(std::string_view json, const std::string& clipsFolder,
                                                      const std::string& file) {
    constexpr const char* title = "SoundAssetData.Parse";
    // With exceptions off, broken JSON yields a discarded value, which is not an object and so
    // fails the next check.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object() || !doc.contains("sounds") || !doc["sounds"].is_array()) {
        Log::E(title, file + ": not a sound table (no \"sounds\" list)");
        return nullptr;
    }
    auto data = std::make_shared<SoundAssetData>();
    const auto& list = doc["sounds"];
    ForEachRecord(list, title, file, "id", [&](const nlohmann::json& item, const JsonFields& f) {
        SoundData s;
        s.Id = f.String("id");
        s.Loop = f.Bool("loop", s.Loop);
        s.IsMusic = f.Bool("isMusic", s.IsMusic);
        // A volume of 1.5 becomes 1, and -0.2 becomes 0.
        s.Volume = std::clamp(f.Float("volume", s.Volume), 0.0f, 1.0f);
        const std::string clip = f.String("clip");
        if (!PlainFileName(clip))
            Log::E(title, f.where() + ": sound '" + s.Id + "' has no usable clip name '" + clip + "'");
        else if (!(s.Clip = engine::AudioClip::Load(clipsFolder + "/" + clip)))
            Log::E(title, f.where() + ": sound '" + s.Id + "' plays nothing: cannot read '" + clip + "'");
        // Added even without a clip, so the id stays in the table and its other settings are kept.
        data->sounds.push_back(std::move(s));
    });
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
    // Clips are looked for beside the table: "a/b/sounds.json" gives "a/b", and a bare
    // "sounds.json" gives ".".
    const std::size_t slash = path.find_last_of('/');
    return Parse(text.str(), slash == std::string::npos ? std::string(".") : path.substr(0, slash), path);
}

std::shared_ptr<SoundAssetData> SoundAssetData::LoadDefault() { return LoadFile(AssetPath("sounds/sounds.json")); }

}  // namespace org::quorvel::framework::services
