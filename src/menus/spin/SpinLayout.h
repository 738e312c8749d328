#pragma once
// The daily wheel's template (the wheel with its rim lights, pointer and prize banner, and the
// spin button beside it) and the button that opens it from another screen.
#include "engine/math/Vector2.h"
#include "menus/core/MenusData.h"

namespace engine {
class Transform;
namespace ui {
class Button;
}
}  // namespace engine

namespace spinlayout {
MenuTemplate SpinMenuPrefab();
// A square "wheel" button with a badge counting today's spins, placed like the main menu's corner buttons.
engine::ui::Button* OpenSpinButton(engine::Transform* parent, engine::Vector2 anchor, engine::Vector2 position,
                                   engine::Vector2 size);
}  // namespace spinlayout
