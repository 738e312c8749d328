/*
 * Connects the console's toggles and buttons to the panels, the log filter, haptics and the ad
 * service. Components attach their listeners in Start, and widget lists are paired with their
 * targets by index. The ad panel retries from Update until the ad settings exist, then gives each
 * item its unit through Init, and later clicks read that stored unit.
 */
#include "framework/debug/DebugPanels.h"

#include "engine/audio/Haptics.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/debug/DebugScrollView.h"
#include "framework/services/ads/RewardButtonView.h"
#include "framework/services/ads/ServiceAds.h"

namespace org::quorvel::framework {

void DebugToggleGroup::Start() {
    for (engine::ui::Toggle* t : _toggles)
        if (t) t->onValueChanged.Add([this](bool) { OnChangeToggle(); });
    // Applied once by hand so the panels agree with the toggles before the first change event.
    OnChangeToggle();
}

void DebugToggleGroup::OnChangeToggle() {
    if (_toggles.size() != _panels.size()) {
        Log::E("DebugToggleGroup.OnChangeToggle", "_toggles.Length != _panels.Length");
        return;
    }
    // Toggle i governs panel i. The whole list is gone over on each change, so the result depends
    // only on the toggles' current states and not on which one fired.
    for (std::size_t i = 0; i < _toggles.size(); ++i)
        if (_panels[i] && _toggles[i]) _panels[i]->SetActive(_toggles[i]->isOn());
}

void DebugLogTypeButton::Start() {
    if (!_debugScrollView) _debugScrollView = engine::FindObjectOfType<DebugScrollView>(true);
    // The view's filter decides the initial state; the field's default survives only when no view
    // is found.
    if (_debugScrollView) _isEnabled = _debugScrollView->GetEnabledType(_logType);
    ShowState();
    if (auto* button = GetComponent<engine::ui::Button>()) button->onClick.Add([this] { OnClick(); });
}

void DebugLogTypeButton::OnClick() {
    _isEnabled = !_isEnabled;
    ShowState();
    // The view rebuilds its text inside this call, so no separate refresh is needed.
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
    // The shorter list sets the limit: buttons past the ninth get no listener here. The kind is
    // captured by value because the array is gone by the time a click arrives.
    for (std::size_t i = 0; i < _buttons.size() && i < std::size(kinds); ++i)
        if (_buttons[i]) _buttons[i]->onClick.Add([kind = kinds[i]] { engine::Haptics::Vibrate(kind); });
    if (_tapButton) _tapButton->onClick.Add([] { engine::Haptics::Vibrate(engine::HapticFeedback::Light); });
}

void TestAdButtonItem::Init(const AdIdData& data) {
    _data = data;
    if (_label) _label->setText(data.Name);
    if (_rewardView) _rewardView->Init(data.Name, "testPanel", nullptr, nullptr);
}

void TestAdButtonItem::Start() {
    if (auto* button = GetComponent<engine::ui::Button>()) button->onClick.Add([this] { OnClick(); });
}

void TestAdButtonItem::OnClick() {
    // The unit stays empty until Init has run, so an earlier click is logged and dropped.
    if (!_data) return Log::E("TestAdButtonItem.OnClick", "data is null");
    auto& ads = services::ServiceAds::Instance();
    if (_type == Type::REWARD)
        ads.ShowVideoRewarded(_data->Name);
    else
        ads.TryShowInterstitial({}, "");
}

void TestPanelAds::Start() {
    auto& ads = services::ServiceAds::Instance();
    if (_showBanner) _showBanner->onClick.Add([&ads] { ads.ShowBanner(); });
    if (_hideBanner) _hideBanner->onClick.Add([&ads] { ads.HideBanner(); });
    if (_bannerTop) _bannerTop->onClick.Add([&ads] { ads.BannerToTop(); });
    if (_bannerBottom) _bannerBottom->onClick.Add([&ads] { ads.BannerToBottom(); });
    Fill();
}

// The ad service starts a moment after the console (once remote configuration has answered).
void TestPanelAds::Update() {
    if (!_filled) Fill();
}

void TestPanelAds::Fill() {
    const AdsData* data = services::ServiceAds::Instance().Data();
    // Returning before the flag is set lets Update try again on the next frame.
    if (!data) return;
    _filled = true;
    auto fill = [](std::vector<TestAdButtonItem*>& buttons, const std::vector<AdIdData>& units) {
        // Hiding all the buttons first leaves visible only those that receive a unit: with 2 units
        // and 5 buttons, the last three stay hidden. Units beyond the number of buttons are not
        // shown.
        for (TestAdButtonItem* b : buttons)
            if (b) b->gameObject()->SetActive(false);
        for (std::size_t i = 0; i < units.size() && i < buttons.size(); ++i) {
            if (!buttons[i]) continue;
            buttons[i]->Init(units[i]);
            buttons[i]->gameObject()->SetActive(true);
        }
    };
    fill(_buttonsReward, data->Reward.Ads);
    fill(_buttonsInterstitial, data->Insterstitial.Ads);
}

}  // namespace org::quorvel::framework
