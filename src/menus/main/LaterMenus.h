#pragma once
// Every screen the main flow opens now lives in its own folder; this header only forwards to them
// for the files that still include it.
#include "menus/shop/ShopMenu.h"
#include "menus/skins/SkinsMenu.h"
