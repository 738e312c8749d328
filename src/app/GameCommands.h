#pragma once
// The command line's ways into the game: the catalogue listing, and a match started the way the
// mini-game list starts one.
#include <string>
#include <vector>

struct MatchResult;
struct TournamentRun;

namespace cornerparty {

// Prints one line per catalogue entry (Name, SceneName, control type, availability); returns the
// exit code.
int ListGames();

// The one-line report of a finished match:
// "match-end game=NAME places=ID,ID,... scores=N,N,... seconds=S".
std::string MatchEndLine(const MatchResult& result);

// The one-line report of a finished tournament:
// "tournament-end games=A,B,... standings=ID,... points=N,... ranks=N,..." (seats in table order,
// ranks equal where shared).
std::string TournamentEndLine(const TournamentRun& run);

// Drives a --play request: once the menu scene is up and no load is running, writes the player
// count and asks the loader for the mini-game's scene and "MenuInGame"; with --tournament, starts
// a tournament of the listed games instead.
class MatchLauncher {
public:
    // Checks each name against the catalogue and the registered scenes; false with a message
    // in error when a match cannot start.
    bool Prepare(const std::string& names, int players, bool tournament, std::string& error);
    // Without anyone at the screens between games, each next game starts once the last has ended.
    void SetAdvanceTournament(bool on) { advance_ = on; }
    // Once per frame; does nothing after the request went out.
    void Step();
    bool requested() const { return requested_; }

private:
    void StepTournament();

    std::vector<std::string> names_;
    int players_ = 2;
    bool tournament_ = false;
    bool advance_ = false;
    bool prepared_ = false;
    bool requested_ = false;
    int startedGames_ = 0;
};

}  // namespace cornerparty
