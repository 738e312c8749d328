#pragma once
// Stored records of the player record: one named resource, and the (unused) statistics block.
#include <cstdint>
#include <string>
#include <vector>

struct ResourceData {
    std::string Id;
    std::int32_t Value = 0;
};

struct MiniGameStatisticData {
    std::int32_t CountGames = 0;
    std::int32_t GameplayTimeSeconds = 0;
};

struct MiniGamesStatisticData {
    std::vector<MiniGameStatisticData> Games;
};
