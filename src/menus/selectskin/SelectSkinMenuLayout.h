#pragma once
// Templates of the base-skin menu and its list tile.
#include "engine/core/Prefab.h"
#include "menus/core/MenusData.h"

namespace selectskinlayout {

MenuTemplate SelectSkinMenuPrefab();
// A base-skin tile (240 x 290, pivot at its lower-left corner).
engine::Prefab SkinCellPrefab();

}  // namespace selectskinlayout
