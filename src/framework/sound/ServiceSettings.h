#pragma once
// The player's sound, music and vibration switches, kept in the preferences store as 1 or 0.
#include <string_view>

#include "framework/core/Singleton.h"

namespace org::quorvel::framework::services {

class ServiceSettings : public LazySingleton<ServiceSettings> {
public:
    static constexpr std::string_view SOUND_KEY = "SettingsIsSound";
    static constexpr std::string_view MUSIC_KEY = "SettingsIsMusic";
    static constexpr std::string_view VIBRATION_KEY = "SettingsIsVibration";

    bool IsSound() const;
    bool IsMusic() const;
    bool IsVibration() const;
    void SetSound(bool value);
    void SetMusic(bool value);
    void SetVibration(bool value);

private:
    friend class LazySingleton<ServiceSettings>;
    ServiceSettings() = default;
};

}  // namespace org::quorvel::framework::services
