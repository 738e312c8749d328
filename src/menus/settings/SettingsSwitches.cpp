#include "menus/settings/SettingsSwitches.h"

#include "framework/sound/ServiceSettings.h"
#include "framework/sound/SoundsController.h"

namespace svc = org::quorvel::framework::services;

namespace settings {

bool IsOn(SettingsType type) {
    if (type == SettingsType::VIBRATION) return svc::ServiceSettings::Instance().IsVibration();
    const svc::SoundsController* c = svc::SoundsController::Instance();
    if (!c) return false;
    return type == SettingsType::SOUND ? c->IsSoundEnabled() : c->IsMusicEnabled();
}

bool Toggle(SettingsType type) {
    const bool value = !IsOn(type);
    if (type == SettingsType::VIBRATION) {
        svc::ServiceSettings::Instance().SetVibration(value);
    } else if (svc::SoundsController* c = svc::SoundsController::Instance()) {
        if (type == SettingsType::SOUND) c->SetSoundEnabled(value, true);
        else c->SetMusicEnabled(value, true);
    }
    return IsOn(type);
}

}  // namespace settings
