/*
 * Connects the settings screen's buttons to the settings switches, the other menus and the
 * language service. A tap on a switch goes through ClickSwitch, which toggles the setting and
 * passes the resulting state to the animated look under that button. Switch looks and the language
 * title are read again each time the menu is enabled, and the title also follows language changes.
 * Update only counts down the time the phones note stays up.
 */
#include "menus/settings/SettingsMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/OpenURL.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/boot/BaseGameConfig.h"
#include "framework/localization/ServiceLocalization.h"
#include "menus/languages/LanguagesMenu.h"
#include "menus/main/MainMenu.h"
#include "menus/settings/SwitchSettingButton.h"

using org::quorvel::framework::BaseGameConfig;
using org::quorvel::framework::services::ServiceLocalization;

void SettingsMenu::Start() {
    AddedListenerToButton(_soundBtn, [this] { ClickSwitch(SettingsType::SOUND); });
    AddedListenerToButton(_musicBtn, [this] { ClickSwitch(SettingsType::MUSIC); });
    AddedListenerToButton(_vibrationBtn, [this] { ClickSwitch(SettingsType::VIBRATION); });
    if (_phonesBtn) AddedListenerToButton(_phonesBtn, [this] { ClickSwitch(SettingsType::PHONES); });
    AddedListenerToButton(_languageBtn, [] {
        if (auto* c = MenusController::Instance()) c->Show<LanguagesMenu>();
    });
    AddedListenerToButton(_closeBtn, [] {
        if (auto* c = MenusController::Instance()) c->Show<MainMenu>();
    });
    // An authored address wins over the one from the app data. The button's visibility is settled
    // here once, so a later change of the address would not show or hide it.
    if (_privacyPolicyUrl.empty() && BaseGameConfig::AppData) _privacyPolicyUrl = BaseGameConfig::AppData->PrivacyPolicyUrl;
    if (_privacyPolicyBtn) {
        AddedListenerToButton(_privacyPolicyBtn, [this] { ClickPrivacyPolicy(); });
        _privacyPolicyBtn->gameObject()->SetActive(!_privacyPolicyUrl.empty());
    }
    if (_versionText) _versionText->setText(BaseGameConfig::Version());
    _onLanguage = engine::Callback<void()>([this] { RefreshLanguageTitle(); });
    // The lambda captures this, so the callback is kept in a field for OnDestroy to remove;
    // otherwise a language change could call into a destroyed menu.
    ServiceLocalization::Instance().OnChangeLanguage.Add(_onLanguage);
    RefreshLanguageTitle();
}

void SettingsMenu::OnEnable() {
    // Reopening the menu drops a note left over from the last visit, together with its countdown.
    _phonesNoteLeft = 0.0f;
    if (_phonesNote) _phonesNote->SetActive(false);
    RefreshSwitches();
    RefreshLanguageTitle();
}

// The switches' animators wake with the menu, after its own OnEnable: tell them again.
void SettingsMenu::ShowStart() { RefreshSwitches(); }

void SettingsMenu::OnDestroy() {
    if (_onLanguage) ServiceLocalization::Instance().OnChangeLanguage.Remove(_onLanguage);
    BaseMenu::OnDestroy();
}

// The phones button is optional, so the result may be null; SetSwitch accepts that.
engine::ui::Button* SettingsMenu::ButtonOf(SettingsType type) const {
    switch (type) {
        case SettingsType::SOUND: return _soundBtn;
        case SettingsType::MUSIC: return _musicBtn;
        case SettingsType::PHONES: return _phonesBtn;
        case SettingsType::VIBRATION: break;
    }
    return _vibrationBtn;
}

void SettingsMenu::SetSwitch(engine::ui::Button* button, bool on) {
    if (!button) return;
    if (auto* look = button->GetComponentInChildren<SwitchSettingButton>(true)) look->Set(on);
}

void SettingsMenu::RefreshSwitches() {
    for (SettingsType t : {SettingsType::SOUND, SettingsType::MUSIC, SettingsType::VIBRATION, SettingsType::PHONES})
        SetSwitch(ButtonOf(t), settings::IsOn(t));
}

void SettingsMenu::ClickSwitch(SettingsType type) {
    // Must be read before Toggle changes the state. If phones were off and could not start, wanted
    // is true and on is false, and only then does the note appear.
    const bool wanted = !settings::IsOn(type);
    const bool on = settings::Toggle(type);
    SetSwitch(ButtonOf(type), on);
    // The reason is in the log; the player is told in a few words why the switch stayed off.
    if (type == SettingsType::PHONES && wanted && !on && _phonesNote) {
        _phonesNote->SetActive(true);
        _phonesNoteLeft = PHONES_NOTE_SECONDS;
    }
}

void SettingsMenu::Update() {
    // Zero or less means no countdown is running. Unscaled time lets the note expire even while
    // game time is stopped.
    if (_phonesNoteLeft <= 0.0f) return;
    _phonesNoteLeft -= engine::Time::unscaledDeltaTime();
    if (_phonesNoteLeft <= 0.0f && _phonesNote) _phonesNote->SetActive(false);
}

void SettingsMenu::ClickPrivacyPolicy() {
    if (!_privacyPolicyUrl.empty()) engine::OpenURL(_privacyPolicyUrl);
}

void SettingsMenu::RefreshLanguageTitle() {
    if (!_languageTitleText) return;
    const auto* data = ServiceLocalization::Instance().CurrentLanguageData();
    _languageTitleText->setText(data ? data->LocalizedTitle : std::string());
}
