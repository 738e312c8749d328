#pragma once
// The settings screen's template, and the animated switch it puts on each of its toggles.
#include <memory>

#include "menus/core/MenusData.h"

namespace engine {
class AnimatorController;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
}
class SwitchSettingButton;

namespace settingsmenu {

inline constexpr float SWITCH_SECONDS = 0.15f;
// Triggers "on" and "off": the first after the switch appears snaps the knob and the green fill
// into place, later ones slide them.
std::shared_ptr<engine::AnimatorController> SwitchController();
// A 128 x 64 switch at the right end of parent.
SwitchSettingButton* MakeSwitch(engine::Transform* parent);
MenuTemplate SettingsMenuPrefab();
// The settings screens' round back button (top left) and title (top centre).
engine::ui::Button* MakeBackButton(engine::Transform* root);
void MakeTitle(engine::Transform* root, const char* key);

}  // namespace settingsmenu
