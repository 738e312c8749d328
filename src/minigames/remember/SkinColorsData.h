#pragma once
// One colour slot of the memory game: the skin slot's name and the candidate colours it cycles.
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace MiniGame::Remember {

struct SkinColorsData {
    std::string Name;  // a colour slot of the models' SkinView
    std::vector<engine::Color> Colors;
};

}  // namespace MiniGame::Remember
