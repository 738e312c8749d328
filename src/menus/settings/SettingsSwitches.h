#pragma once
// The switches the settings screens change: sound and music through the sound controller
// (saved), vibration through ServiceSettings, phones as controllers through PhoneSeats (kept in
// the preferences, so they come back on at the next start).
enum class SettingsType { SOUND = 0, MUSIC = 1, VIBRATION = 2, PHONES = 3 };

namespace settings {
// The current state; sound and music read off without a sound controller.
bool IsOn(SettingsType type);
// Inverts it and returns the new state.
bool Toggle(SettingsType type);
}  // namespace settings
