#pragma once
// The main menu's layout: the seats' figures behind it all, the title, the party and one-player
// buttons, the corner buttons.
#include "menus/core/MenusData.h"

namespace mainmenus {

MenuTemplate MainMenuPrefab();

}  // namespace mainmenus
