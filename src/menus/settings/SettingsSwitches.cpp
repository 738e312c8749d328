/*
 * Maps each setting to the service that holds it, so the screens need only a type. Toggle inverts
 * what IsOn reports, applies it, then asks IsOn again, so its result is the state reached and not
 * the one requested.
 */
#include "menus/settings/SettingsSwitches.h"

#include "engine/prefs/PlayerPrefs.h"
#include "framework/sound/ServiceSettings.h"
#include "framework/sound/SoundsController.h"
#include "party/controls/PhoneSeats.h"

namespace svc = org::quorvel::framework::services;

namespace settings {

bool IsOn(SettingsType type) {
    // Phones count as on while a PhoneSeats instance exists; the saved preference is not consulted
    // here.
    if (type == SettingsType::PHONES) return PhoneSeats::Instance() != nullptr;
    if (type == SettingsType::VIBRATION) return svc::ServiceSettings::Instance().IsVibration();
    const svc::SoundsController* c = svc::SoundsController::Instance();
    if (!c) return false;
    return type == SettingsType::SOUND ? c->IsSoundEnabled() : c->IsMusicEnabled();
}

bool Toggle(SettingsType type) {
    const bool value = !IsOn(type);
    if (type == SettingsType::PHONES) {
        // A server that cannot start (no local network) logs why and leaves the switch off.
        std::string error;
        if (value) PhoneSeats::TurnOn(error);
        else PhoneSeats::TurnOff();
        // Saves the state reached, after the attempt: a failed start stores 0, not the 1 that was
        // asked for.
        engine::PlayerPrefs::SetInt(PhoneSeats::ENABLED_KEY, IsOn(type) ? 1 : 0);
    } else if (type == SettingsType::VIBRATION) {
        svc::ServiceSettings::Instance().SetVibration(value);
    } else if (svc::SoundsController* c = svc::SoundsController::Instance()) {
        if (type == SettingsType::SOUND) c->SetSoundEnabled(value, true);
        else c->SetMusicEnabled(value, true);
    }
    return IsOn(type);
}

}  // namespace settings
