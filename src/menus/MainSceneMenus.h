#pragma once
// The "Main" scene's catalogue: every screen of the menu scene, in one list.
#include <memory>

#include "menus/core/MenusData.h"

namespace mainmenus {

// Starts at the main menu; the settings and language screens; the coin and experience bars as
// link menus; the alerts and the level-up popup shown over the menus.
std::shared_ptr<MenusData> MainMenusData();

}  // namespace mainmenus
