/*
 * Runs tournament mode: it keeps the picked games, turns them into a run, and moves that run
 * forward as match results come in. StartTournament checks its input, builds a TournamentRun and
 * starts the first match through PlayNext. MatchEnded scores a result into the standings, advances
 * the run and raises the events, and the next game waits for another PlayNext call. The run holds
 * game names and not pointers, so each lookup goes back to the current catalogue.
 */
#include "party/tournament/TournamentController.h"

#include <algorithm>

#include "framework/analytics/TrackersController.h"
#include "framework/log/Log.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "party/MatchResult.h"
#include "party/MatchStart.h"
#include "party/data/MiniGameData.h"

namespace {

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : ",") + s;
    return out;
}

// Null covers both an absent catalogue and an unknown name.
const MiniGameData* FindGame(const std::string& name) {
    const MiniGamesData* catalogue = UserDataController::Instance().MiniGamesData();
    return catalogue ? catalogue->Find(name) : nullptr;
}

}  // namespace

void TournamentController::EnabledTournament(bool value) {
    _isEnabled = value;
    if (!value) _miniGames.clear();
    // Raised after the mode and the picks have changed, so a listener that asks back sees the new
    // state.
    OnEnabledTournament.Invoke(value);
}

// A new pick goes to the end, and taking one back moves the later ones up: with A, B, C picked,
// dropping A leaves B at position 0. Names are not checked against the catalogue until the
// tournament starts.
void TournamentController::RefreshMiniGames(const std::string& name) {
    auto it = std::find(_miniGames.begin(), _miniGames.end(), name);
    if (it != _miniGames.end())
        _miniGames.erase(it);
    else
        _miniGames.push_back(name);
    OnRefreshMiniGames.Invoke(_miniGames);
}

int TournamentController::IndexOf(const std::string& name) const {
    auto it = std::find(_miniGames.begin(), _miniGames.end(), name);
    return it == _miniGames.end() ? -1 : static_cast<int>(it - _miniGames.begin());
}

bool TournamentController::StartTournament() {
    // A copy: starting switches the list's mode off, which empties the picks.
    const std::vector<std::string> picks = _miniGames;
    auto& user = UserDataController::Instance();
    // One person with bots gives MAX_PLAYERS_COUNT seats and 1 human. Without bots seats equal
    // humans, so one person alone is refused by the two-seat minimum.
    const int humans = user.GetResourceValue(Constants::RES_USERS_COUNT);
    // Bots fill the seats one player leaves (the party list keeps them off).
    return StartTournament(picks, user.IsUseBots() ? Constants::MAX_PLAYERS_COUNT : humans, humans);
}

// Everything is checked and built in a local run first, so a refused start leaves a running
// tournament untouched.
bool TournamentController::StartTournament(const std::vector<std::string>& games, int seats, int humans) {
    if (seats < 2 || seats > Constants::MAX_PLAYERS_COUNT) {
        Log::E("TournamentController.StartTournament", std::to_string(seats) + " seats; a tournament needs 2 to 4");
        return false;
    }
    // Any negative count means all seats are people; 0 is refused by the next check.
    if (humans < 0) humans = seats;
    if (humans < 1 || humans > seats) {
        Log::E("TournamentController.StartTournament", std::to_string(humans) + " players for " + std::to_string(seats) + " seats");
        return false;
    }
    TournamentRun run;
    for (const std::string& name : games) {
        const MiniGameData* game = FindGame(name);
        // An unplayable game is skipped without stopping the rest. Repeated names are kept, so a
        // game listed twice is played twice.
        if (!game || !game->IsAvailable || game->SceneName.empty()) {
            Log::E("TournamentController.StartTournament", "mini-game '" + name + "' cannot be played; left out");
            continue;
        }
        run.games.push_back(name);
    }
    if (run.games.empty()) {
        Log::E("TournamentController.StartTournament", "no game to play");
        return false;
    }
    std::vector<std::string> ids;
    // These ids must match the seat ids in a match result's places, since AddGame compares them as
    // text.
    for (int i = 1; i <= seats; ++i) ids.push_back("player" + std::to_string(i));
    run.seats = seats;
    run.humans = humans;
    run.standings = TournamentStandings(ids);
    _run = std::move(run);
    // Reads _run from here on, because run has been moved from.
    Log::S("TournamentController.StartTournament", Joined(_run.games) + " with " + std::to_string(seats) + " seats");
    TrackersController::StartTournament(Joined(_run.games), static_cast<int>(_run.games.size()), seats);
    return PlayNext();
}

bool TournamentController::PlayNext() {
    // Both tests are needed to tell the two cases apart: an empty run also counts as finished,
    // with 0 played of 0 games.
    if (!IsRunning() || _run.IsFinished()) return false;
    const MiniGameData* game = FindGame(_run.CurrentGame());
    if (!game) {
        Log::E("TournamentController.PlayNext", "mini-game '" + _run.CurrentGame() + "' is gone from the catalogue");
        return false;
    }
    return StartMatch(*game, _run.humans);
}

void TournamentController::MatchEnded(const MatchResult& result) {
    if (!IsRunning() || _run.IsFinished()) return;
    if (result.game != _run.CurrentGame()) {
        Log::E("TournamentController.MatchEnded", "a match of " + result.game + " while the tournament plays " +
                                                      _run.CurrentGame() + "; not scored");
        return;
    }
    _run.standings.AddGame(result.places, result.ranks);
    // Moves CurrentGame on to the next game, so the name check has to come before it. The tracker
    // then gets the game's number counted from 1.
    ++_run.played;
    const std::string winner = result.places.empty() ? std::string() : result.places.front();
    TrackersController::EndTournamentGame(result.game, _run.played, winner);
    if (_run.IsFinished()) {
        const std::vector<TournamentSeat> table = _run.standings.Table();
        // First rank can be shared: ranks 1, 1, 3 give two champions.
        for (const TournamentSeat& s : table)
            if (s.rank == 1) _run.champions.push_back(s.seat);
        TrackersController::EndTournament(static_cast<int>(_run.games.size()), Joined(_run.champions),
                                          table.empty() ? 0 : table.front().points);
    }
    // Copies: a listener may leave the tournament.
    const TournamentRun scored = _run;
    OnGameScored.Invoke(scored);
    // Asks the copy, not _run: if a listener left during OnGameScored, the emptied _run would
    // count as finished and raise OnFinished in mid-tournament.
    if (scored.IsFinished()) OnFinished.Invoke(scored);
}

void TournamentController::Leave() {
    if (!IsRunning()) return;
    // A finished tournament was already reported by MatchEnded, so leaving its results is not
    // counted as giving up.
    if (!_run.IsFinished()) TrackersController::LeaveTournament(_run.played, static_cast<int>(_run.games.size()));
    Log::D("TournamentController.Leave", "after " + std::to_string(_run.played) + " of " +
                                             std::to_string(_run.games.size()) + " games");
    // An empty game list is what makes Run() null and IsRunning() false.
    _run = TournamentRun{};
}
