#pragma once
// The shop's template: three pack cards (coins, gems, and a bigger pack paid with a video) bound to
// the packaged shop data, with turning rays and sparkles behind each pack's icons.
#include "menus/core/MenusData.h"

namespace shoplayout {
MenuTemplate ShopMenuPrefab();
}
