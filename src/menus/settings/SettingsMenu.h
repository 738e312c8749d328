#pragma once
// Sound, music, vibration and phones switches, the way to the language menu, the privacy policy (when the
// game has one) and the version; opened from the main menu.
#include <string>

#include "engine/core/Callback.h"
#include "menus/core/BaseMenu.h"
#include "menus/settings/SettingsSwitches.h"

namespace engine::ui {
class Text;
}

class SettingsMenu : public BaseMenu {
public:
    // Authored.
    engine::ui::Button* _soundBtn = nullptr;
    engine::ui::Button* _musicBtn = nullptr;
    engine::ui::Button* _vibrationBtn = nullptr;
    engine::ui::Button* _phonesBtn = nullptr;  // optional
    engine::ui::Button* _privacyPolicyBtn = nullptr;  // optional
    engine::ui::Button* _closeBtn = nullptr;
    engine::ui::Button* _languageBtn = nullptr;
    engine::ui::Text* _versionText = nullptr;
    engine::ui::Text* _languageTitleText = nullptr;  // optional: the current language's own name
    // Optional: shown for a while when the phones switch cannot turn on (no local network).
    engine::GameObject* _phonesNote = nullptr;
    static constexpr float PHONES_NOTE_SECONDS = 4.0f;
    // Empty: the game's own address (from its app data), and the button hides when that is empty too.
    std::string _privacyPolicyUrl;

    void Start() override;
    void OnEnable() override;
    void ShowStart() override;
    void Update() override;
    // Escape or a back key leaves as the close button does.
    void ClickBackButton() override { PressButton(_closeBtn); }
    void OnDestroy() override;

    void ClickSwitch(SettingsType type);
    void ClickPrivacyPolicy();

private:
    engine::ui::Button* ButtonOf(SettingsType type) const;
    static void SetSwitch(engine::ui::Button* button, bool on);
    void RefreshSwitches();
    void RefreshLanguageTitle();

    engine::Callback<void()> _onLanguage;
    float _phonesNoteLeft = 0.0f;
};
