#pragma once
// Tournament mode of the mini-game list: whether it is on and which games were picked, in order;
// and the tournament being played: the picks in that order, with the same seats, scored game by
// game. The picks and the running tournament are apart, so the list can switch the mode off
// while a tournament plays. Nothing of it is saved: a restart starts without one.
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "framework/core/Singleton.h"
#include "party/tournament/TournamentStandings.h"

struct MatchResult;

// A tournament being played.
struct TournamentRun {
    std::vector<std::string> games;  // mini-game names, in playing order
    int seats = 0;
    int humans = 0;  // the first seats; bots play the rest (one player against the computer)
    int played = 0;  // games with a result
    TournamentStandings standings;
    std::vector<std::string> champions;  // seats ranked first once every game is played

    bool IsFinished() const { return played >= static_cast<int>(games.size()); }
    // The game being played or coming next; empty once finished.
    std::string CurrentGame() const { return IsFinished() ? std::string() : games[played]; }
};

class TournamentController : public org::quorvel::framework::LazySingleton<TournamentController> {
public:
    bool IsEnabled() const { return _isEnabled; }

    // Switching off also empties the picks (without OnRefreshMiniGames).
    void EnabledTournament(bool value);
    // Takes the game back when picked, else picks it.
    void RefreshMiniGames(const std::string& name);
    int CountMiniGames() const { return static_cast<int>(_miniGames.size()); }
    const std::vector<std::string>& Games() const { return _miniGames; }
    // Position of a game in the picks from 0, or -1.
    int IndexOf(const std::string& name) const;

    // Plays the picks with the saved player count, and bots in the seats one player leaves; false
    // (logged) when nothing can be played.
    bool StartTournament();
    // Plays these games in order with this many seats (2..4), starting the first; games missing from
    // the catalogue or without a scene are logged and left out. A running tournament is replaced.
    // humans: how many of the seats people play (1..seats; the rest are bots); -1: all of them.
    bool StartTournament(const std::vector<std::string>& games, int seats, int humans = -1);
    // Starts the current game (the next one after a result); false when none is left.
    bool PlayNext();
    // A finished match: scored when it is the tournament's current game, ignored otherwise.
    void MatchEnded(const MatchResult& result);
    // Drops the tournament (leaving it, or back at the main menu); its standings are gone.
    void Leave();

    // The tournament being played, or null.
    const TournamentRun* Run() const { return _run.games.empty() ? nullptr : &_run; }
    bool IsRunning() const { return Run() != nullptr; }

    engine::Event<bool> OnEnabledTournament;
    engine::Event<const std::vector<std::string>&> OnRefreshMiniGames;
    // After each game's result is scored, and once more after the last as OnFinished.
    engine::Event<const TournamentRun&> OnGameScored;
    engine::Event<const TournamentRun&> OnFinished;

private:
    friend class org::quorvel::framework::LazySingleton<TournamentController>;
    TournamentController() = default;

    bool _isEnabled = false;
    std::vector<std::string> _miniGames;
    TournamentRun _run;
};
