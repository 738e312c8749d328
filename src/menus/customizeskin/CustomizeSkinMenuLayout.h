#pragma once
// Templates of the customise menu and its colour-slot cell.
#include "engine/core/Prefab.h"
#include "menus/core/MenusData.h"

namespace customizeskinlayout {

MenuTemplate CustomizeSkinMenuPrefab();
// A colour slot (150 x 170, anchored at the row's left edge, pivot at its left middle).
engine::Prefab ColorCellPrefab();

}  // namespace customizeskinlayout
