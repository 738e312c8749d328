/*
 * Holds compile-time keys and a seat limit, with no state or behaviour; the texts are compared
 * exactly, case included, wherever they serve as resource identifiers.
 */
#pragma once
// Fixed resource identifiers and the number of seats.
#include <string_view>

class Constants {
public:
    static constexpr std::string_view RES_COIN = "coin";
    static constexpr std::string_view RES_GEM = "gem";
    static constexpr std::string_view RES_LEVEL = "level";
    static constexpr std::string_view RES_XP = "xp";
    static constexpr std::string_view RES_USE_BOTS = "useBots";
    static constexpr std::string_view RES_USERS_COUNT = "usersCount";
    // Stores a count rather than a flag: UserDataController::SinglePlayerGame is true only when
    // the value equals 1.
    static constexpr std::string_view RES_SINGLE_PLAYER = "playersCount";
    static constexpr std::string_view PLAYER_1 = "player1";
    static constexpr std::string_view PLAYER_2 = "player2";
    static constexpr std::string_view PLAYER_3 = "player3";
    static constexpr std::string_view PLAYER_4 = "player4";

    static constexpr int MAX_PLAYERS_COUNT = 4;
};
