#pragma once
// The console's controls: tabs that show one panel each, the per-type log filter buttons and the
// vibration test panel.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "framework/boot/AppData.h"
#include "framework/log/Log.h"

namespace engine {
class GameObject;
namespace ui {
class Toggle;
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace org::quorvel::framework {

class DebugScrollView;
namespace services {
class RewardButtonView;
}

class DebugToggleGroup : public engine::Component {
public:
    std::vector<engine::ui::Toggle*> _toggles;
    std::vector<engine::GameObject*> _panels;
    void Start() override;
    void OnChangeToggle();
};

class DebugLogTypeButton : public engine::Component {
public:
    Log::LogType _logType = Log::LogType::DEBUG;
    engine::GameObject* _enabledGO = nullptr;
    engine::GameObject* _disabledGO = nullptr;
    bool _isEnabled = true;
    DebugScrollView* _debugScrollView = nullptr;

    void Start() override;
    void OnClick();

private:
    void ShowState();
};

// One button per vibration kind, plus one that plays a light tap.
class TestPanelSoundVibro : public engine::Component {
public:
    std::vector<engine::ui::Button*> _buttons;  // in the order of the vibration kinds
    engine::ui::Button* _tapButton = nullptr;
    void Start() override;
};

// One ad unit's test button: a rewarded video by its name, or an interstitial.
class TestAdButtonItem : public engine::Component {
public:
    enum class Type { INTERSTITIAL = 0, REWARD = 1 };
    Type _type = Type::REWARD;
    std::optional<AdIdData> _data;
    engine::ui::Text* _label = nullptr;
    services::RewardButtonView* _rewardView = nullptr;  // greys the label while the video is not loaded

    void Init(const AdIdData& data);
    void Start() override;
    void OnClick();
};

// The console's ad buttons: banner show, hide, top and bottom, and one button per ad unit, filled
// in once the ad service has its settings.
class TestPanelAds : public engine::Component {
public:
    std::vector<TestAdButtonItem*> _buttonsInterstitial;
    std::vector<TestAdButtonItem*> _buttonsReward;
    engine::ui::Button* _showBanner = nullptr;
    engine::ui::Button* _hideBanner = nullptr;
    engine::ui::Button* _bannerTop = nullptr;
    engine::ui::Button* _bannerBottom = nullptr;

    void Start() override;
    void Update() override;

private:
    void Fill();
    bool _filled = false;
};

}  // namespace org::quorvel::framework
