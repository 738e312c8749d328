#pragma once
// The console's controls: tabs that show one panel each, the per-type log filter buttons and the
// vibration test panel.
#include <vector>

#include "engine/core/Component.h"
#include "framework/log/Log.h"

namespace engine {
class GameObject;
namespace ui {
class Toggle;
class Button;
}  // namespace ui
}  // namespace engine

namespace org::quorvel::framework {

class DebugScrollView;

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

}  // namespace org::quorvel::framework
