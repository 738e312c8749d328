/*
 * Turns a sound id into a playing voice: the id is looked up in a table, an idle player is taken
 * from a pool or instantiated, and that player gets the sound data and its mixer group. Awake
 * claims the singleton and creates whatever mixer, templates and music player it needs, so it must
 * run before Start, which reads the saved switches, sets the volumes and fills the table. Music
 * has one player of its own outside the pools. The music and sound switches stop no player; they
 * only move exposed mixer volumes, so a muted sound runs on and is heard again when its switch
 * returns.
 */
#include "framework/sound/SoundsController.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework::services {

namespace {

// The lambda keeps name as a bare pointer, so pass a string that outlives the prefab, as the
// literals in Awake do.
engine::Prefab PlayerPrefab(const char* name, bool spatial) {
    return engine::Prefab(name, [name, spatial](engine::Transform* parent) {
        engine::GameObject* go = engine::GameObject::Create(name, parent);
        auto* source = go->AddComponent<engine::AudioSource>();
        source->spatialBlend = spatial ? 1.0f : 0.0f;
        if (spatial) go->AddComponent<Sound3DItem>();
        else go->AddComponent<Sound2DItem>();
        return go;
    });
}

}  // namespace

void SoundsController::Play(std::string_view id, AudioGroup group) {
    if (auto* c = Instance()) c->PlaySound2D(id, group);
}

void SoundsController::Play3D(std::string_view id, engine::Transform* parent, AudioGroup group) {
    if (auto* c = Instance()) c->PlaySound3D(id, group, parent);
}

void SoundsController::Awake() {
    // A controller that loses the claim leaves with _claimed still false. Start and OnDestroy test
    // that flag, so the loser neither touches the volumes nor releases the winner's claim.
    if (!ClaimInstance(this)) return;
    _claimed = true;
    // Groups and exposed parameters are created only together with a new mixer. An authored mixer
    // therefore has to come with its three group fields set and its volume parameters exposed.
    if (!_audioMixer) {
        _audioMixer = engine::AudioMixer::Create("GameMixer");
        _musicAudioMixerGroup = _audioMixer->AddGroup("Music");
        _uiAudioMixerGroup = _audioMixer->AddGroup("UI");
        _gameAudioMixerGroup = _audioMixer->AddGroup("Game");
        _audioMixer->ExposeParameter(std::string(MUSIC_VOLUME), _musicAudioMixerGroup);
        _audioMixer->ExposeParameter(std::string(UI_VOLUME), _uiAudioMixerGroup);
        _audioMixer->ExposeParameter(std::string(GAME_VOLUME), _gameAudioMixerGroup);
    }
    if (!_sound2DItemPrefab) _sound2DItemPrefab = PlayerPrefab("Sound2DItem", false);
    if (!_sound3DItemPrefab) _sound3DItemPrefab = PlayerPrefab("Sound3DItem", true);
    // The music player comes from the 2D template but is not put in _items2DList, so
    // GetFreeAudioSource cannot hand it to an effect while the music is silent.
    if (engine::GameObject* go = _sound2DItemPrefab.Instantiate(transform())) {
        go->setName("MusicItem");
        _musicItem = go->GetComponent<Sound2DItem>();
    }
}

void SoundsController::Start() {
    if (!_claimed) return;
    _isSoundEnabled = engine::PlayerPrefs::GetInt(SOUND_ENABLED_KEY, 1) == 1;
    _isMusicEnabled = engine::PlayerPrefs::GetInt(MUSIC_ENABLED_KEY, 1) == 1;
    // Done before the table check, so the saved switches apply even without sound data. With music
    // off and sound on, this sets musicVolume to -80 and the other two to 0.
    for (std::string_view p : {MUSIC_VOLUME, UI_VOLUME, GAME_VOLUME}) ApplyVolume(p, GetVolume(p));
    if (!_soundAssetData) {
        Log::E("Fail init SoundsController -> data is null");
        return;
    }
    for (const SoundData& s : _soundAssetData->sounds) {
        // emplace keeps the first entry of a repeated id; the later one is logged and dropped.
        if (!_soundsMap.emplace(s.Id, s).second) Log::E("Duplicate sound with id -> " + s.Id);
    }
}

void SoundsController::OnDestroy() {
    if (_claimed) ReleaseInstance(this);
}

// The pointer stays valid as the map grows, because map nodes do not move and no entry is erased.
const SoundData* SoundsController::Find(std::string_view id) const {
    auto it = _soundsMap.find(id);
    return it == _soundsMap.end() ? nullptr : &it->second;
}

// Answers from the switches alone: a group silenced by ChangeSoundsState still reports VOLUME_MAX
// while sound is on.
float SoundsController::GetVolume(std::string_view parameter) const {
    const bool on = parameter == MUSIC_VOLUME ? _isMusicEnabled : _isSoundEnabled;
    return on ? VOLUME_MAX : VOLUME_MIN;
}

void SoundsController::ApplyVolume(std::string_view parameter, float db) {
    if (_audioMixer) _audioMixer->SetFloat(parameter, db);
}

void SoundsController::SetMusicEnabled(bool value, bool needSave) {
    if (_isMusicEnabled == value) return;
    _isMusicEnabled = value;
    if (needSave) engine::PlayerPrefs::SetInt(MUSIC_ENABLED_KEY, value ? 1 : 0);
    ApplyVolume(MUSIC_VOLUME, GetVolume(MUSIC_VOLUME));
}

void SoundsController::SetSoundEnabled(bool value, bool needSave) {
    if (_isSoundEnabled == value) return;
    _isSoundEnabled = value;
    if (needSave) engine::PlayerPrefs::SetInt(SOUND_ENABLED_KEY, value ? 1 : 0);
    ApplyVolume(UI_VOLUME, GetVolume(UI_VOLUME));
    ApplyVolume(GAME_VOLUME, GetVolume(GAME_VOLUME));
    // The two calls above open both groups when sound comes on, and this narrows them again: in
    // the UI state the game group ends at -80. When sound goes off, it returns before touching a
    // volume.
    ChangeSoundsState(_soundStateGroup);
}

void SoundsController::ChangeSoundsState(AudioGroup stateGroup) {
    _soundStateGroup = stateGroup;
    // The group is stored before this test, so a change made while muted takes effect once sound
    // is on. Going further would raise a muted group to 0 dB.
    if (!_isSoundEnabled) return;
    if (stateGroup == AudioGroup::GAME) {
        ApplyVolume(GAME_VOLUME, VOLUME_MAX);
        ApplyVolume(UI_VOLUME, VOLUME_MIN);
    } else if (stateGroup == AudioGroup::UI) {
        ApplyVolume(GAME_VOLUME, VOLUME_MIN);
        ApplyVolume(UI_VOLUME, VOLUME_MAX);
    }
}

const std::shared_ptr<engine::AudioMixerGroup>& SoundsController::GroupOf(AudioGroup group) const {
    switch (group) {
        case AudioGroup::MUSIC: return _musicAudioMixerGroup;
        case AudioGroup::UI: return _uiAudioMixerGroup;
        case AudioGroup::GAME: break;
    }
    return _gameAudioMixerGroup;
}

// Returns the first living player that is not playing and adds a new one only when there is none,
// so the pool grows to the largest number of sounds heard at once. The result is not reserved: it
// counts as free until it plays, so call Play before asking again.
template <class T>
T* SoundsController::GetFreeAudioSource(std::vector<engine::Ref<T>>& pool, const engine::Prefab& prefab) {
    for (const auto& item : pool)
        if (item && !item->IsPlaying()) return item.get();
    engine::GameObject* go = prefab ? prefab.Instantiate(transform()) : nullptr;
    T* item = go ? go->GetComponent<T>() : nullptr;
    if (!item) {
        Log::E("SoundsController.GetFreeAudioSource", "player template without a player");
        // Otherwise each failed request would leave another useless object under the controller.
        if (go) engine::Object::Destroy(go);
        return nullptr;
    }
    pool.emplace_back(item);
    return item;
}

const SoundData* SoundsController::Lookup(std::string_view id, const char* kind) const {
    if (id.empty()) {
        Log::E(std::string("Fail play sound ") + kind + " -> id is null or empty");
        return nullptr;
    }
    const SoundData* data = Find(id);
    if (!data) Log::E(std::string("Fail play sound ") + kind + " for id '" + std::string(id) + "'");
    return data;
}

Sound2DItem* SoundsController::PlaySound2D(std::string_view soundId, AudioGroup group) {
    const SoundData* data = Lookup(soundId, "2d");
    Sound2DItem* item = data ? GetFreeAudioSource(_items2DList, _sound2DItemPrefab) : nullptr;
    if (item) item->Play(*data, GroupOf(group));
    return item;
}

Sound3DItem* SoundsController::PlaySound3D(std::string_view id, AudioGroup group, engine::Transform* parent) {
    const SoundData* data = Lookup(id, "3d");
    Sound3DItem* item = data ? GetFreeAudioSource(_items3DList, _sound3DItemPrefab) : nullptr;
    if (!item) return nullptr;
    // Placed first, so the sound starts where it is heard. Without a live object to follow, it
    // plays at the controller (the world's origin).
    item->Attach(parent && engine::Object::IsValid(parent) ? parent : transform());
    item->Play(*data, GroupOf(group));
    return item;
}

// Only drops the entry; the item is neither stopped nor destroyed. Empty references are swept out
// in the same pass.
void SoundsController::Remove3DSound(Sound3DItem* item) {
    _items3DList.erase(std::remove_if(_items3DList.begin(), _items3DList.end(),
                                      [item](const engine::Ref<Sound3DItem>& r) {
                                          return !r.getEvenIfDying() || r.getEvenIfDying() == item;
                                      }),
                       _items3DList.end());
}

void SoundsController::PlayMusic(std::string_view id) {
    const SoundData* data = Find(id);
    if (!data) {
        Log::E("Fail play music with id -> " + std::string(id));
        return;
    }
    Sound2DItem* music = _musicItem.get();
    // A request during playing music is ignored whatever its id, and _musicId keeps the current
    // track; call StopMusic first to switch.
    if (!music || music->IsPlaying()) return;
    _musicId = std::string(id);
    music->Play(*data, _musicAudioMixerGroup);
}

void SoundsController::StopMusic() {
    if (Sound2DItem* music = _musicItem.get()) music->Stop();
    // _musicId is cleared only here, so it still names a track that ran out by itself.
    _musicId.clear();
}

}  // namespace org::quorvel::framework::services
