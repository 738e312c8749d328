#pragma once
// The menu scene's screens: the main menu, the two mini-game selection menus with their list
// cards, player-count panel and tournament controls, and the scene's menu catalogue.
#include <memory>

#include "engine/core/Prefab.h"
#include "menus/core/MenusData.h"

namespace mainmenus {

MenuTemplate MainMenuPrefab();
MenuTemplate SelectMiniGameMenu1Prefab();
MenuTemplate SelectMiniGameMenu234Prefab();
// One card of the mini-game list (290 x 280, pivot at its lower-left corner).
engine::Prefab MiniGameCellPrefab();
// The "Main" scene's catalogue: starts at the main menu; the coin and experience bars as link
// menus; the alerts and the level-up popup shown over the menus.
std::shared_ptr<MenusData> MainMenusData();

}  // namespace mainmenus
