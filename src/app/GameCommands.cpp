#include "app/GameCommands.h"

#include <cstdio>

#include "app/scenes/AppDataInit.h"
#include "app/scenes/BuildScenes.h"
#include "minigames/MiniGameModule.h"
#include "engine/core/Scene.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "framework/scenes/SceneLoader.h"
#include "party/MatchResult.h"
#include "party/MatchStart.h"
#include "party/data/MiniGameData.h"

namespace cornerparty {

namespace {

template <class T>
std::string Joined(const std::vector<T>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        if constexpr (std::is_same_v<T, std::string>) out += items[i];
        else out += std::to_string(items[i]);
    }
    return out;
}

}  // namespace

int ListGames() {
    const MiniGamesData& catalogue = *PackagedCatalogues().miniGames;
    if (catalogue.MiniGames.empty()) {
        std::fprintf(stderr, "cornerparty: --list-games: the mini-game catalogue is missing, damaged or empty\n");
        return 1;
    }
    for (const MiniGameData& g : catalogue.MiniGames)
        std::printf("%s\t%s\t%s\t%s\n", g.Name.c_str(), g.SceneName.empty() ? "-" : g.SceneName.c_str(),
                    ToString(g.ControlType), g.IsAvailable ? "available" : "unavailable");
    std::fflush(stdout);
    return 0;
}

std::string MatchEndLine(const MatchResult& r) {
    char seconds[32];
    std::snprintf(seconds, sizeof(seconds), "%.2f", static_cast<double>(r.seconds));
    return "match-end game=" + r.game + " places=" + Joined(r.places) + " scores=" + Joined(r.scores) +
           " seconds=" + seconds + " ranks=" + Joined(r.ranks);
}

bool MatchLauncher::Prepare(const std::string& name, int players, std::string& error) {
    const MiniGameData* game = PackagedCatalogues().miniGames->Find(name);
    if (!game) {
        error = "no mini-game named '" + name + "' in the catalogue (see --list-games)";
        return false;
    }
    if (!game->IsAvailable) {
        error = "mini-game '" + name + "' is not available";
        return false;
    }
    if (game->SceneName.empty() || !FindMiniGameModule(game->SceneName)) {
        error = "mini-game '" + name + "' has no scene in this build" +
                (game->SceneName.empty() ? std::string() : " ('" + game->SceneName + "')");
        return false;
    }
    if (const std::string missing = MissingSeatRecords(PackagedCatalogues().players, players); !missing.empty()) {
        error = missing;
        return false;
    }
    name_ = name;
    players_ = players;
    prepared_ = true;
    return true;
}

void MatchLauncher::Step() {
    namespace scenes = org::quorvel::framework::scenes;
    if (!prepared_ || requested_) return;
    // As from the mini-game list: the menu scene is up and nothing else is loading.
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (!active || active->name() != MAIN_SCENE_NAME || scenes::SceneLoader::IsLoading()) return;
    if (!UserDataController::Instance().IsInitialized()) return;
    const MiniGamesData* catalogue = UserDataController::Instance().MiniGamesData();
    const MiniGameData* game = catalogue ? catalogue->Find(name_) : nullptr;
    if (!game) return;
    requested_ = true;
    // The multi-player flow: party mode, humans only, then the count.
    UserDataController::Instance().SetResource(Constants::RES_SINGLE_PLAYER, 0);
    UserDataController::Instance().SetResource(Constants::RES_USE_BOTS, 0);
    StartMatch(*game, players_);
}

}  // namespace cornerparty
