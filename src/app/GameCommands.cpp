/*
 * Serves the command line's game requests: it prints the catalogue, formats the result lines and
 * starts a match or tournament without a menu click. MatchLauncher works in two stages. Prepare
 * checks the whole request before any scene is up, and Step, called once per frame, waits for the
 * menu and sends the request once. After that Step only moves a tournament on, if advancing was
 * switched on.
 */
#include "app/GameCommands.h"

#include <cstdio>
#include <sstream>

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
#include "party/tournament/TournamentController.h"

namespace cornerparty {

namespace {

// Joins with commas and no trailing one: 3, 1, 2 gives "3,1,2", and an empty list gives an empty
// text.
template <class T>
std::string Joined(const std::vector<T>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        // Must be if constexpr: std::to_string has no overload for strings, so a plain if would
        // not compile for them.
        if constexpr (std::is_same_v<T, std::string>) out += items[i];
        else out += std::to_string(items[i]);
    }
    return out;
}

}  // namespace

int ListGames() {
    // Reads the packaged catalogue directly, so the listing needs no loaded user data.
    const MiniGamesData& catalogue = *PackagedCatalogues().miniGames;
    if (catalogue.MiniGames.empty()) {
        std::fprintf(stderr, "cornerparty: --list-games: the mini-game catalogue is missing, damaged or empty\n");
        return 1;
    }
    // Tab-separated columns; a game without a scene prints "-" so its column is never empty.
    for (const MiniGameData& g : catalogue.MiniGames)
        std::printf("%s\t%s\t%s\t%s\n", g.Name.c_str(), g.SceneName.empty() ? "-" : g.SceneName.c_str(),
                    ToString(g.ControlType), g.IsAvailable ? "available" : "unavailable");
    std::fflush(stdout);
    return 0;
}

// Seconds keep two decimals, so 83.5 prints as 83.50, and the ranks follow them at the end of the
// line.
std::string MatchEndLine(const MatchResult& r) {
    char seconds[32];
    std::snprintf(seconds, sizeof(seconds), "%.2f", static_cast<double>(r.seconds));
    return "match-end game=" + r.game + " places=" + Joined(r.places) + " scores=" + Joined(r.scores) +
           " seconds=" + seconds + " ranks=" + Joined(r.ranks);
}

std::string TournamentEndLine(const TournamentRun& run) {
    std::vector<std::string> seats;
    std::vector<int> points, ranks;
    // One pass fills all three lists, so the same position in each belongs to the same seat.
    for (const TournamentSeat& s : run.standings.Table()) {
        seats.push_back(s.seat);
        points.push_back(s.points);
        ranks.push_back(s.rank);
    }
    return "tournament-end games=" + Joined(run.games) + " standings=" + Joined(seats) + " points=" + Joined(points) +
           " ranks=" + Joined(ranks);
}

// All or nothing: the members are set only after every check has passed, so a refused request
// leaves the launcher as it was.
bool MatchLauncher::Prepare(const std::string& names, int players, bool tournament, std::string& error) {
    std::vector<std::string> list;
    std::stringstream words(names);
    for (std::string name; std::getline(words, name, ',');) list.push_back(name);
    // getline yields no empty last piece, so "A," would pass as just "A"; the trailing comma is
    // tested for that. An empty name in the middle, as in "A,,B", goes on to the catalogue lookup.
    if (list.empty() || (!names.empty() && names.back() == ',')) {
        error = "no mini-game named in '" + names + "'";
        return false;
    }
    for (const std::string& name : list) {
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
    }
    // The returned text is itself the message; empty means the seats for this player count are
    // covered.
    if (const std::string missing = MissingSeatRecords(PackagedCatalogues().players, players); !missing.empty()) {
        error = missing;
        return false;
    }
    names_ = std::move(list);
    players_ = players;
    tournament_ = tournament;
    prepared_ = true;
    return true;
}

void MatchLauncher::Step() {
    namespace scenes = org::quorvel::framework::scenes;
    // Once the request is out, every later frame goes only to the tournament part.
    if (requested_) {
        StepTournament();
        return;
    }
    if (!prepared_) return;
    // As from the mini-game list: the menu scene is up and nothing else is loading.
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    // Each unmet condition just returns, and the next frame tries again.
    if (!active || active->name() != MAIN_SCENE_NAME || scenes::SceneLoader::IsLoading()) return;
    if (!UserDataController::Instance().IsInitialized()) return;
    const MiniGamesData* catalogue = UserDataController::Instance().MiniGamesData();
    const MiniGameData* game = catalogue ? catalogue->Find(names_.front()) : nullptr;
    if (!game) return;
    // Set before starting, so a start that fails is not repeated every frame.
    requested_ = true;
    // The multi-player flow: party mode, humans only, then the count.
    UserDataController::Instance().SetResource(Constants::RES_SINGLE_PLAYER, 0);
    UserDataController::Instance().SetResource(Constants::RES_USE_BOTS, 0);
    if (!tournament_) {
        StartMatch(*game, players_);
        return;
    }
    // The count stays 0 if the tournament did not start.
    if (TournamentController::Instance().StartTournament(names_, players_)) startedGames_ = 1;
}

void MatchLauncher::StepTournament() {
    if (!tournament_ || !advance_) return;
    const TournamentRun* run = TournamentController::Instance().Run();
    // Waits for the running game to be counted. With startedGames_ at 1, played 0 waits and played
    // 1 goes on; PlayNext then raises the count to 2, so one result cannot start two games.
    if (!run || run->IsFinished() || run->played < startedGames_) return;
    if (org::quorvel::framework::scenes::SceneLoader::IsLoading()) return;
    // If PlayNext refuses, the count stays and the next frame asks again.
    if (TournamentController::Instance().PlayNext()) ++startedGames_;
}

}  // namespace cornerparty
