#pragma once
// The mini-game selection screens' layout: the player-count panel with the seats, the bots switch
// and the tournament controls beside the scrolling list of game cards.
#include "engine/core/Prefab.h"
#include "menus/core/MenusData.h"

namespace mainmenus {

MenuTemplate SelectMiniGameMenu1Prefab();
MenuTemplate SelectMiniGameMenu234Prefab();
// One card of the mini-game list (290 x 280, pivot at its lower-left corner).
engine::Prefab MiniGameCellPrefab();

}  // namespace mainmenus
