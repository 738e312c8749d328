#pragma once
// A self-contained sound, music or vibration toggle for any screen: a tap flips its setting, and
// exactly one of its two looks shows the state.
#include "engine/core/Component.h"
#include "menus/settings/SettingsSwitches.h"

namespace engine {
class GameObject;
}

class SettingsButtonItem : public engine::Component {
public:
    SettingsType _type = SettingsType::SOUND;
    engine::GameObject* _enabledGO = nullptr;
    engine::GameObject* _disabledGO = nullptr;

    void Start() override;
    void OnEnable() override;
    void Click();
    void Refresh();
};
