#pragma once
// The sound table: one record per sound id, read from "sounds/sounds.json" beside its clips.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
}

namespace org::quorvel::framework::services {

struct SoundData {
    std::string Id;
    std::shared_ptr<engine::AudioClip> Clip;
    bool Loop = false;
    bool IsMusic = false;
    float Volume = 1.0f;
};

struct SoundAssetData {
    std::vector<SoundData> sounds;

    // Reads a table file: {"sounds": [{"id": "coin", "clip": "coin.wav", "volume": 0.8, ...}]}, clips
    // relative to the file. Null (logged) when the file is missing or not a table; a record without
    // an id, or whose clip is missing or damaged, is logged and kept silent (no clip).
    static std::shared_ptr<SoundAssetData> LoadFile(const std::string& path);
    static std::shared_ptr<SoundAssetData> Parse(std::string_view json, const std::string& clipsFolder,
                                                 const std::string& file = "sounds.json");
    // The game's table under assets/sounds.
    static std::shared_ptr<SoundAssetData> LoadDefault();
};

}  // namespace org::quorvel::framework::services
