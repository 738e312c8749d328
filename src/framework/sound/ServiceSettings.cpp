/*
 * Reads and writes three on/off switches straight through PlayerPrefs with no cached copy here, so
 * a change counts from the next read. The setters store and log; they do not touch sounds already
 * playing.
 */
#include "framework/sound/ServiceSettings.h"

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework::services {

namespace {
// A key not yet stored reads as 1, so a switch starts on; any number but 1 is off.
bool Read(std::string_view key) { return engine::PlayerPrefs::GetInt(key, 1) == 1; }
void Write(std::string_view key, bool value, const char* title) {
    engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
    Log::S(title, std::string("value = ") + (value ? "True" : "False"));
}
}  // namespace

bool ServiceSettings::IsSound() const { return Read(SOUND_KEY); }
bool ServiceSettings::IsMusic() const { return Read(MUSIC_KEY); }
bool ServiceSettings::IsVibration() const { return Read(VIBRATION_KEY); }
void ServiceSettings::SetSound(bool value) { Write(SOUND_KEY, value, "ServiceSettings.SetSound"); }
void ServiceSettings::SetMusic(bool value) { Write(MUSIC_KEY, value, "ServiceSettings.SetMusic"); }
void ServiceSettings::SetVibration(bool value) { Write(VIBRATION_KEY, value, "ServiceSettings.SetVibration"); }

}  // namespace org::quorvel::framework::services
