#pragma once
// Screens the main flow opens that the game does not have yet (the shop). They are
// in no catalogue, so their buttons log "not find menu"; each moves to its own folder with its
// screen and leaves this header.
#include "menus/core/BaseMenu.h"

class ShopMenu : public BaseMenu {};
