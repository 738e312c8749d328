#pragma once
#include "menus/core/MenusData.h"
#include "menus/ingame/InGameMenus.h"

namespace champion {
// The champion screen over the results screen's podium stage: title and champion's name on top,
// the final table and the prize at the sides (below the podium on a tall screen), confetti.
MenuTemplate ChampionMenuPrefab(const ingame::PodiumStage& stage);
}  // namespace champion
