#pragma once
// Haptics for the whole game (gated by the vibration switch), and a simple sound table with one
// player per id for components that click without the sound controller.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "framework/core/Singleton.h"
#include "framework/sound/SoundData.h"

namespace engine {
class AudioSource;
}

namespace org::quorvel::framework::services {

enum class VibrationType { WARNING = 0, FAILURE, SUCCESS, VERY_LIGHT, LIGHT, MEDIUM, HEAVY, DEFAULT, VIBRATE, SELECTION };

const char* VibrationName(VibrationType type);

class SoundItem : public engine::Component {
public:
    bool IsMusic = false;
    void Awake() override;
    // Repeats while it still sounds rise a little in pitch each time.
    void Play(const SoundData& data, float pitch);
    void Stop();
    engine::AudioSource* source() const { return _source; }

private:
    engine::AudioSource* _source = nullptr;
};

struct SoundsData {
    std::vector<SoundData> Sounds;
    engine::Prefab Prefab;  // a SoundItem template; one with an audio source is made when empty
};

class ServiceAudio : public LazySingleton<ServiceAudio> {
public:
    static constexpr std::string_view SOUND_KEY = "IsSound";
    static constexpr std::string_view MUSIC_KEY = "IsMusic";

    void Init() {}
    bool IsSound() const { return _isSoundEnable; }
    bool IsMusic() const { return _isMusicEnable; }
    void SetIsSound(bool value);
    void SetIsMusic(bool value);
    void InitSoundsData(const std::shared_ptr<SoundsData>& data, engine::Transform* container);
    void PlaySound(std::string_view id, float pitch = 1.0f);
    void StopSound(std::string_view id);
    void Vibration(VibrationType type);

    SoundItem* ItemFor(std::string_view id) const;

private:
    friend class LazySingleton<ServiceAudio>;
    ServiceAudio();
    void ApplyCategory(bool music);
    void Store() const;

    bool _isSoundEnable = true;
    bool _isMusicEnable = true;
    std::map<std::string, engine::Ref<SoundItem>, std::less<>> _items;
    std::map<std::string, SoundData, std::less<>> _sounds;
    engine::Prefab _prefabSoundItem;
    engine::Ref<engine::Transform> _container;
};

}  // namespace org::quorvel::framework::services
