#include "framework/debug/DebugPanels.h"

#include "engine/audio/Haptics.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "framework/debug/DebugScrollView.h"

namespace org::quorvel::framework {

void DebugToggleGroup::Start() {
    for (engine::ui::Toggle* t : _toggles)
        if (t) t->onValueChanged.Add([this](bool) { OnChangeToggle(); });
    OnChangeToggle();
}

void DebugToggleGroup::OnChangeToggle() {
    if (_toggles.size() != _panels.size()) {
        Log::E("DebugToggleGroup.OnChangeToggle", "_toggles.Length != _panels.Length");
        return;
    }
    for (std::size_t i = 0; i < _toggles.size(); ++i)
        if (_panels[i] && _toggles[i]) _panels[i]->SetActive(_toggles[i]->isOn());
}

void DebugLogTypeButton::Start() {
    if (!_debugScrollView) _debugScrollView = engine::FindObjectOfType<DebugScrollView>(true);
    if (_debugScrollView) _isEnabled = _debugScrollView->GetEnabledType(_logType);
    ShowState();
    if (auto* button = GetComponent<engine::ui::Button>()) button->onClick.Add([this] { OnClick(); });
}

void DebugLogTypeButton::OnClick() {
    _isEnabled = !_isEnabled;
    ShowState();
    if (_debugScrollView) _debugScrollView->ChangeEnabledType(_logType, _isEnabled);
}

void DebugLogTypeButton::ShowState() {
    if (_enabledGO) _enabledGO->SetActive(_isEnabled);
    if (_disabledGO) _disabledGO->SetActive(!_isEnabled);
}

void TestPanelSoundVibro::Start() {
    using engine::HapticFeedback;
    const HapticFeedback kinds[] = {HapticFeedback::Warning, HapticFeedback::Failure, HapticFeedback::Success,
                                    HapticFeedback::Light,   HapticFeedback::Medium,  HapticFeedback::Heavy,
                                    HapticFeedback::Default, HapticFeedback::Vibrate, HapticFeedback::Selection};
    for (std::size_t i = 0; i < _buttons.size() && i < std::size(kinds); ++i)
        if (_buttons[i]) _buttons[i]->onClick.Add([kind = kinds[i]] { engine::Haptics::Vibrate(kind); });
    if (_tapButton) _tapButton->onClick.Add([] { engine::Haptics::Vibrate(engine::HapticFeedback::Light); });
}

}  // namespace org::quorvel::framework
