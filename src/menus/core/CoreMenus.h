#pragma once
// Templates of the shared menus: the coin bar, its flying icon, the fast alert and the yes/no popup.
#include "engine/core/Prefab.h"
#include "menus/core/MenusData.h"

namespace coremenus {

MenuTemplate CoinsMenuPrefab();
MenuTemplate FastAlertMenuPrefab();
MenuTemplate PopupYesNoPrefab();
engine::Prefab FlyCoinPrefab();

}  // namespace coremenus
