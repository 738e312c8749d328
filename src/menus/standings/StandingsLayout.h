#pragma once
#include "menus/core/MenusData.h"

namespace standings {
// The standings screen: the rows of seats beside (or, on a tall screen, above) the next game's
// card, "next" with its countdown, and the way out.
MenuTemplate StandingsMenuPrefab();
}  // namespace standings
