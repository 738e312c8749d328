#pragma once
// The rating prompt's template: a card over a veil with five stars, rate and later buttons and a
// close cross. It takes the results' place, over the arena.
#include "menus/core/MenusData.h"

namespace ratelayout {
MenuTemplate RateGameMenuPrefab();
}
