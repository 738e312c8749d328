#pragma once
// Starting a match, written once: the mini-game list, --play and the results' replay all come
// here. It owns the in-game menus' scene name.
#include <string>

class MiniGameData;
class PlayersData;

// The menu scene a match goes back to.
inline constexpr const char* MAIN_SCENE_NAME = "Main";
// The scene of the in-game menus, loaded beside every mini-game's own scene.
inline constexpr const char* MENU_IN_GAME_SCENE_NAME = "MenuInGame";

// What keeps a match of that many seats from starting for want of seat records ("player1"...),
// or empty when every seat has its record.
std::string MissingSeatRecords(const PlayersData* catalogue, int seats);

// Saves seats (1..4) as the player count, then loads record's scene beside the in-game menus with
// the record as their "MiniGameData". False, logged, when the record names no scene, the count is
// out of range or a seat has no record in the players catalogue; a scene missing from the build
// is the loader's to refuse.
bool StartMatch(const MiniGameData& record, int seats);
