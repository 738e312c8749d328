#pragma once
// The game's sound player. It survives scene loads, holds the sound table and plays sounds through
// pooled players into three mixer groups (music, interface, game); switching music or sound off
// sets the group's exposed volume to -80 dB at once.
//
// Playing a sound from any game or screen:
//   SoundsController::Play(SoundId::COIN);                     // 2D, game group
//   SoundsController::Play("ui_click", AudioGroup::UI);          // any id of assets/sounds/sounds.json
//   SoundsController::Play3D(SoundId::KNIFE_HIT, transform());   // follows the object, heard from the camera
// An unknown or empty id is logged and plays nothing; without a controller (tests, tools) nothing
// plays and nothing is logged.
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
#include "framework/sound/SoundId.h"
#include "framework/sound/SoundPlayers.h"

namespace engine {
class AudioMixer;
class AudioMixerGroup;
}  // namespace engine

namespace org::quorvel::framework::services {

class SoundsController : public engine::Component, public PersistentSingleton<SoundsController> {
public:
    static constexpr float VOLUME_MIN = -80.0f;
    static constexpr float VOLUME_MAX = 0.0f;
    static constexpr std::string_view MUSIC_ENABLED_KEY = "MusicEnabled";
    static constexpr std::string_view SOUND_ENABLED_KEY = "SoundEnabled";
    static constexpr std::string_view MUSIC_VOLUME = "musicVolume";
    static constexpr std::string_view UI_VOLUME = "uiVolume";
    static constexpr std::string_view GAME_VOLUME = "gameVolume";

    // Authored; a missing mixer or player template is made on creation.
    std::shared_ptr<SoundAssetData> _soundAssetData;
    engine::Prefab _sound2DItemPrefab;
    engine::Prefab _sound3DItemPrefab;
    std::shared_ptr<engine::AudioMixer> _audioMixer;
    std::shared_ptr<engine::AudioMixerGroup> _musicAudioMixerGroup;
    std::shared_ptr<engine::AudioMixerGroup> _uiAudioMixerGroup;
    std::shared_ptr<engine::AudioMixerGroup> _gameAudioMixerGroup;
    AudioGroup _soundStateGroup = AudioGroup::UI;

    // Shorthands that go through the live controller, if any.
    static void Play(std::string_view id, AudioGroup group = AudioGroup::GAME);
    static void Play3D(std::string_view id, engine::Transform* parent, AudioGroup group = AudioGroup::GAME);

    bool IsMusicEnabled() const { return _isMusicEnabled; }
    bool IsSoundEnabled() const { return _isSoundEnabled; }
    void SetMusicEnabled(bool value, bool needSave = true);
    void SetSoundEnabled(bool value, bool needSave = true);
    void PlayMusic(std::string_view id);
    // Ends the music, so the next PlayMusic starts its own.
    void StopMusic();
    const std::string& CurrentMusicId() const { return _musicId; }
    Sound2DItem* PlaySound2D(std::string_view soundId, AudioGroup group = AudioGroup::GAME);
    Sound2DItem* PlaySound2D(const BaseSoundId& soundId, AudioGroup group = AudioGroup::GAME) {
        return PlaySound2D(soundId.Id(), group);
    }
    Sound3DItem* PlaySound3D(std::string_view id, AudioGroup group, engine::Transform* parent);
    void Remove3DSound(Sound3DItem* item);
    void ChangeSoundsState(AudioGroup stateGroup);
    AudioGroup SoundStateGroup() const { return _soundStateGroup; }

    const std::vector<engine::Ref<Sound2DItem>>& Items2D() const { return _items2DList; }
    const std::vector<engine::Ref<Sound3DItem>>& Items3D() const { return _items3DList; }
    Sound2DItem* MusicItem() const { return _musicItem.get(); }
    const SoundData* Find(std::string_view id) const;
    float GetVolume(std::string_view parameter) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ApplyVolume(std::string_view parameter, float db);
    // The sound of a 2D or 3D play, or null with the logged reason.
    const SoundData* Lookup(std::string_view id, const char* kind) const;
    const std::shared_ptr<engine::AudioMixerGroup>& GroupOf(AudioGroup group) const;
    template <class T>
    T* GetFreeAudioSource(std::vector<engine::Ref<T>>& pool, const engine::Prefab& prefab);

    bool _isMusicEnabled = true;
    bool _isSoundEnabled = true;
    bool _claimed = false;
    std::map<std::string, SoundData, std::less<>> _soundsMap;
    std::vector<engine::Ref<Sound2DItem>> _items2DList;
    std::vector<engine::Ref<Sound3DItem>> _items3DList;
    engine::Ref<Sound2DItem> _musicItem;
    std::string _musicId;
};

}  // namespace org::quorvel::framework::services
