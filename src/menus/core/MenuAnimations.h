#pragma once
// The menus' show/hide animation: an animator controller with the states "idle", "show" and
// "hide" and the triggers "show" and "hide". Show: scale 0.85 -> 1.05 -> 1.0 with a fade-in over
// 0.25 s; hide: scale 1.0 -> 0.9 with a fade-out over 0.18 s. The fade drives the menu root's
// CanvasGroup through the float property "CanvasGroup.alpha".
#include <memory>

namespace engine {
class Animator;
class AnimatorController;
class GameObject;
}  // namespace engine

namespace menuanim {

inline constexpr float SHOW_SECONDS = 0.25f;
inline constexpr float HIDE_SECONDS = 0.18f;
// A self-closing message's show: the same pop, then held so it can be read.
inline constexpr float ALERT_SECONDS = 1.4f;
inline constexpr const char* ALPHA_PROPERTY = "CanvasGroup.alpha";

// Registers "CanvasGroup.alpha" (and the other UI floats the menus animate). Safe to call again.
void RegisterUiFloatProperties();
// One shared controller for every menu.
std::shared_ptr<engine::AnimatorController> MenuController();
// The same states for an alert, whose "show" lasts ALERT_SECONDS.
std::shared_ptr<engine::AnimatorController> AlertController();
// Gives a menu root its CanvasGroup (when missing) and an animator on real time, so menus also
// animate while a match is paused.
engine::Animator* AddMenuAnimator(engine::GameObject* menuRoot);

}  // namespace menuanim
