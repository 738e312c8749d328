/*
 * Gives each game event its name and parameter keys and passes it to ServiceTrackers. Match events
 * share one path: SendMiniGame asks the installed source for the name at the moment of sending, so
 * the source must be set first and must still know the match when its end or leaving is reported.
 * Tournament, skin and resource events get all their values from the caller.
 */
#include "framework/analytics/TrackersController.h"

#include "framework/analytics/ServiceTrackers.h"
#include "framework/log/Log.h"

using org::quorvel::framework::services::ServiceTrackers;
using org::quorvel::framework::services::TrackerParams;

namespace {

// Held inside a function so that it is built on first use, whatever the order of static
// initialization.
std::function<std::string()>& NameSource() {
    static std::function<std::string()> source;
    return source;
}

void SendName(std::string_view event, std::string_view name) {
    TrackerParams params{{"name", std::string(name)}};
    ServiceTrackers::Instance().Send(event, &params);
}

}  // namespace

void TrackersController::SetMiniGameNameSource(std::function<std::string()> source) { NameSource() = std::move(source); }

void TrackersController::SendMiniGame(std::string_view event, std::string_view title) {
    // The source is tested first because calling an empty std::function throws. No source and an
    // empty name end alike: an error under title, and no event.
    std::string name = NameSource() ? NameSource()() : std::string();
    if (name.empty()) {
        Log::E(title, "no mini-game is running");
        return;
    }
    SendName(event, name);
}

void TrackersController::StartMiniGame() { SendMiniGame("start_mini_game", "TrackersController.StartMiniGame"); }
void TrackersController::EndMiniGame() { SendMiniGame("end_mini_game", "TrackersController.EndMiniGame"); }
void TrackersController::RestartMiniGame() { SendMiniGame("restart_mini_game", "TrackersController.RestartMiniGame"); }
void TrackersController::LeaveMiniGame() { SendMiniGame("leave_mini_game", "TrackersController.LeaveMiniGame"); }

void TrackersController::StartTournament(std::string_view games, int count, int players) {
    // The counts stay plain int because that is the one numeric kind Send passes on; a wider type
    // would be dropped from the event.
    TrackerParams params{{"games", std::string(games)}, {"count", count}, {"players", players}};
    ServiceTrackers::Instance().Send("start_tournament", &params);
}

void TrackersController::EndTournamentGame(std::string_view name, int index, std::string_view winner) {
    TrackerParams params{{"name", std::string(name)}, {"index", index}, {"winner", std::string(winner)}};
    ServiceTrackers::Instance().Send("end_tournament_game", &params);
}

void TrackersController::EndTournament(int games, std::string_view champions, int points) {
    TrackerParams params{{"games", games}, {"champion", std::string(champions)}, {"points", points}};
    ServiceTrackers::Instance().Send("end_tournament", &params);
}

void TrackersController::LeaveTournament(int played, int games) {
    TrackerParams params{{"played", played}, {"games", games}};
    ServiceTrackers::Instance().Send("leave_tournament", &params);
}

void TrackersController::BuySkin(int priceType, std::string_view name) {
    // An unknown price type still reports the purchase: 2 sends "buy_skin_unknown_price_type" with
    // the skin's name.
    const char* event = priceType == 0 ? "buy_skin_coins" : priceType == 1 ? "buy_skin_gems" : "buy_skin_unknown_price_type";
    SendName(event, name);
}

void TrackersController::ChangeResource(std::string_view id, int value) {
    std::string event(id);
    // The value keeps its sign beside the suffix: id "coins" with -5 sends "coins_decrease" and
    // value -5. Zero also takes the "_decrease" name.
    event += value > 0 ? "_increase" : "_decrease";
    TrackerParams params{{"value", value}};
    ServiceTrackers::Instance().Send(event, &params);
}
