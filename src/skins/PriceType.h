#pragma once
// Which resource pays for something. 2 is reserved: a skin priced with it is open from the start,
// and a shop pack priced with it is granted at a tap.
#include <cstdint>
#include <string>
#include <string_view>

enum class PriceType : std::int32_t {
    COIN = 0,
    GEM = 1,
    COIN_GEMS = 3,
    REWARD_AD = 4,
};

// The enumerator's name, or the number for a value without one (2 among them).
inline std::string PriceTypeName(PriceType type) {
    switch (type) {
        case PriceType::COIN: return "COIN";
        case PriceType::GEM: return "GEM";
        case PriceType::COIN_GEMS: return "COIN_GEMS";
        case PriceType::REWARD_AD: return "REWARD_AD";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

// An enumerator's name; false for any other text.
inline bool PriceTypeFromName(std::string_view name, PriceType& out) {
    for (PriceType t : {PriceType::COIN, PriceType::GEM, PriceType::COIN_GEMS, PriceType::REWARD_AD}) {
        if (PriceTypeName(t) == name) {
            out = t;
            return true;
        }
    }
    return false;
}
