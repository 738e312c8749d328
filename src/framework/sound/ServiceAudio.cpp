/*
 * Plays sounds from an id table through one reusable player per id, and sends haptics.
 * InitSoundsData fills the table and picks the player template; PlaySound then creates a player
 * the first time an id is played and keeps it in _items. The sound and music switches work by
 * turning the players' objects on or off, split by each player's IsMusic. They are stored under
 * this class's own keys, apart from those of ServiceSettings, which is asked for the vibration
 * switch.
 */
#include "framework/sound/ServiceAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/Haptics.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/log/Log.h"
#include "framework/sound/ServiceSettings.h"

namespace org::quorvel::framework::services {

namespace {
const char* TrueFalse(bool v) { return v ? "True" : "False"; }

engine::Prefab DefaultItemPrefab() {
    return engine::Prefab("SoundItem", [](engine::Transform* parent) {
        engine::GameObject* go = engine::GameObject::Create("SoundItem", parent);
        // Added before SoundItem, whose Awake looks for it.
        go->AddComponent<engine::AudioSource>();
        go->AddComponent<SoundItem>();
        return go;
    });
}
}  // namespace

// The number is passed on unchanged, so VibrationType and engine::HapticFeedback must keep the
// same order.
const char* VibrationName(VibrationType type) { return engine::Haptics::Name(static_cast<engine::HapticFeedback>(type)); }

void SoundItem::Awake() { _source = GetComponent<engine::AudioSource>(); }

void SoundItem::Play(const SoundData& data, float pitch) {
    if (!_source) {
        Log::E("SoundItem.Play", "Audio source is null");
        return;
    }
    // Stop and the switches leave the object inactive, so it is turned on before playing.
    gameObject()->SetActive(true);
    IsMusic = data.IsMusic;
    // A sound still playing ignores the requested pitch and goes up from its own: three quick
    // plays at 1.0 give 1.0, 1.003 and 1.006. Once it has ended, the requested pitch counts again.
    if (_source->isPlaying()) pitch = _source->pitch + 0.003f;
    _source->clip = data.Clip;
    _source->loop = data.Loop;
    _source->pitch = pitch;
    _source->volume = data.Volume;
    _source->Play();
}

void SoundItem::Stop() {
    if (_source) _source->Stop();
    gameObject()->SetActive(false);
}

ServiceAudio::ServiceAudio() {
    // A missing key reads as 1, so both switches are on at first start; a stored value other than
    // 1 means off.
    _isSoundEnable = engine::PlayerPrefs::GetInt(SOUND_KEY, 1) == 1;
    _isMusicEnable = engine::PlayerPrefs::GetInt(MUSIC_KEY, 1) == 1;
    Log::D("ServiceAudio", std::string("IsSound = ") + TrueFalse(_isSoundEnable));
    Log::D("ServiceAudio", std::string("IsMusic = ") + TrueFalse(_isMusicEnable));
}

void ServiceAudio::InitSoundsData(const std::shared_ptr<SoundsData>& data, engine::Transform* container) {
    _container = container;
    if (!data) {
        Log::E("ServiceAudio.InitSoundsData", "Fail registr sounds data -> data is null");
        return;
    }
    _prefabSoundItem = data->Prefab ? data->Prefab : DefaultItemPrefab();
    // A second call adds to the table rather than replacing it.
    for (const SoundData& s : data->Sounds) {
        if (s.Id.empty()) {
            Log::E("ServiceAudio.InitSoundsData", "Fail registr sounds data -> id is null or empty");
            continue;
        }
        // A repeated id keeps its first sound, like the sound controller's table.
        if (!_sounds.emplace(s.Id, s).second) Log::E("ServiceAudio.InitSoundsData", "Duplicate sound with id -> " + s.Id);
    }
}

SoundItem* ServiceAudio::ItemFor(std::string_view id) const {
    auto it = _items.find(id);
    return it == _items.end() ? nullptr : it->second.get();
}

void ServiceAudio::PlaySound(std::string_view id, float pitch) {
    auto sound = _sounds.find(id);
    if (sound == _sounds.end()) {
        Log::E("ServiceAudio.PlaySound", "Fail play sounds " + std::string(id) + " -> sound not find in soundData");
        return;
    }
    SoundItem* item = ItemFor(id);
    if (!item) {
        engine::GameObject* go = _prefabSoundItem ? _prefabSoundItem.Instantiate(_container.get()) : nullptr;
        item = go ? go->GetComponent<SoundItem>() : nullptr;
        if (!item) {
            Log::E("ServiceAudio.PlaySound", "sound template without a SoundItem");
            // The instance was not stored in _items, so nothing here could reuse or remove it
            // later.
            if (go) engine::Object::Destroy(go);
            return;
        }
        // Assignment rather than emplace: an entry whose reference has become null must be
        // overwritten.
        _items[std::string(id)] = item;
    }
    item->Play(sound->second, pitch);
    // Must follow Play, which turns the object on; the other way round, a switched-off category
    // would be left active.
    item->gameObject()->SetActive(sound->second.IsMusic ? _isMusicEnable : _isSoundEnable);
}

void ServiceAudio::StopSound(std::string_view id) {
    if (SoundItem* item = ItemFor(id)) item->Stop();
}

// Reads the stored flag, so the setters assign it first. Reaches the players made so far; later
// ones get the switch in PlaySound.
void ServiceAudio::ApplyCategory(bool music) {
    const bool on = music ? _isMusicEnable : _isSoundEnable;
    for (auto& [id, ref] : _items)
        if (SoundItem* item = ref.get(); item && item->IsMusic == music) item->gameObject()->SetActive(on);
}

void ServiceAudio::Store() const {
    engine::PlayerPrefs::SetInt(SOUND_KEY, _isSoundEnable ? 1 : 0);
    engine::PlayerPrefs::SetInt(MUSIC_KEY, _isMusicEnable ? 1 : 0);
}

void ServiceAudio::SetIsSound(bool value) {
    _isSoundEnable = value;
    Log::D("ServiceAudio", std::string("Change sound = ") + TrueFalse(value));
    ApplyCategory(false);
    Store();
}

void ServiceAudio::SetIsMusic(bool value) {
    _isMusicEnable = value;
    Log::D("ServiceAudio", std::string("Change music = ") + TrueFalse(value));
    ApplyCategory(true);
    Store();
}

void ServiceAudio::Vibration(VibrationType type) {
    if (!ServiceSettings::Instance().IsVibration()) return;
    engine::Haptics::Vibrate(static_cast<engine::HapticFeedback>(type));
    Log::S("ServiceAudio.Vibration", VibrationName(type));
}

}  // namespace org::quorvel::framework::services
