#include "party/MatchStart.h"

#include "framework/log/Log.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "framework/scenes/SceneLoader.h"
#include "party/MatchServices.h"
#include "party/data/MiniGameData.h"

bool StartMatch(const MiniGameData& record, int seats) {
    if (record.SceneName.empty()) {
        Log::E("StartMatch", "mini-game " + record.Name + " has no scene");
        return false;
    }
    if (seats < 1 || seats > Constants::MAX_PLAYERS_COUNT) {
        Log::E("StartMatch", "mini-game " + record.Name + ": " + std::to_string(seats) + " seats");
        return false;
    }
    auto& user = UserDataController::Instance();
    if (user.GetResourceValue(Constants::RES_USERS_COUNT) != seats) user.SetResource(Constants::RES_USERS_COUNT, seats);
    MatchServices::Table table{{"MiniGameData", record}};
    // Tests watch requests through MatchServices; otherwise the loader itself.
    if (MatchServices::LoadScenes) MatchServices::LoadScenes(record.SceneName, MENU_IN_GAME_SCENE_NAME, table);
    else org::quorvel::framework::scenes::SceneLoader::LoadScenes(record.SceneName, MENU_IN_GAME_SCENE_NAME, table);
    return true;
}
