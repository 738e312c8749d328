#pragma once
// The seats whose resources hold their chosen coloured skin, in seat order.
#include <array>
#include <string_view>

#include "framework/progress/Constants.h"

namespace skinsmenu {

inline constexpr std::array<std::string_view, 4> SEAT_IDS = {Constants::PLAYER_1, Constants::PLAYER_2,
                                                             Constants::PLAYER_3, Constants::PLAYER_4};

}  // namespace skinsmenu
