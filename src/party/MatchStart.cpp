/*
 * Turns a mini-game record and a seat count into one scene request. The checks all come before the
 * first side effect, so a false return leaves the saved player count untouched and loads nothing.
 * The record is copied into the parameter table, so the request does not depend on the caller's
 * object.
 */
#include "party/MatchStart.h"

#include "framework/log/Log.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "framework/scenes/SceneLoader.h"
#include "party/MatchServices.h"
#include "party/data/MiniGameData.h"
#include "party/data/PlayersData.h"

std::string MissingSeatRecords(const PlayersData* catalogue, int seats) {
    if (!catalogue || catalogue->Players.empty())
        return "the players catalogue (data/players.json) is missing or empty, so there is nobody to play";
    // Seat ids count from 1: three seats need player1, player2 and player3, and the first without
    // a record is the one named.
    for (int seat = 1; seat <= seats; ++seat) {
        const std::string id = "player" + std::to_string(seat);
        if (!catalogue->GetPlayerData(id)) return "the players catalogue (data/players.json) has no record for seat " + id;
    }
    return {};
}

bool StartMatch(const MiniGameData& record, int seats) {
    if (record.SceneName.empty()) {
        Log::E("StartMatch", "mini-game " + record.Name + " has no scene");
        return false;
    }
    // Checked before the seat records, because a count of 0 would skip that loop and pass as
    // complete.
    if (seats < 1 || seats > Constants::MAX_PLAYERS_COUNT) {
        Log::E("StartMatch", "mini-game " + record.Name + ": " + std::to_string(seats) + " seats");
        return false;
    }
    auto& user = UserDataController::Instance();
    // A match without its seats' records would spawn nobody and never end.
    if (const std::string missing = MissingSeatRecords(user.PlayersData(), seats); !missing.empty()) {
        Log::E("StartMatch", "mini-game " + record.Name + ": " + missing);
        return false;
    }
    if (user.GetResourceValue(Constants::RES_USERS_COUNT) != seats) user.SetResource(Constants::RES_USERS_COUNT, seats);
    MatchServices::Table table{{"MiniGameData", record}};
    // Tests watch requests through MatchServices; otherwise the loader itself.
    if (MatchServices::LoadScenes) MatchServices::LoadScenes(record.SceneName, MENU_IN_GAME_SCENE_NAME, table);
    else org::quorvel::framework::scenes::SceneLoader::LoadScenes(record.SceneName, MENU_IN_GAME_SCENE_NAME, table);
    // True means the request was handed over; nothing is read back about the load itself.
    return true;
}
