#pragma once
// Which resource pays for something. 2 is reserved: a skin priced with it is open from the start.
#include <cstdint>

enum class PriceType : std::int32_t {
    COIN = 0,
    GEM = 1,
    COIN_GEMS = 3,
    REWARD_AD = 4,
};
