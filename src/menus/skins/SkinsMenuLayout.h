#pragma once
// Templates of the players' skins menu and its list tile, and the skin screens' catalogue entries.
#include "engine/core/Prefab.h"
#include "menus/core/MenusData.h"

namespace skinslayout {

MenuTemplate SkinsMenuPrefab();
// A coloured-skin tile (220 x 250, pivot at its lower-left corner); also the add tile's look.
engine::Prefab ColoredSkinCellPrefab();
// Adds the players' skins menu, the base-skin menu and the customise menu to a scene's catalogue.
void AddSkinsMenus(MenusData& data);

}  // namespace skinslayout
