#pragma once
// The language screen's template and its cell.
#include "engine/core/Prefab.h"
#include "menus/core/MenusData.h"

namespace languagesmenu {

// 440 x 110; the grid's columns sit at +-230 and its rows 125 apart.
engine::Prefab LanguageCellPrefab();
MenuTemplate LanguagesMenuPrefab();

}  // namespace languagesmenu
