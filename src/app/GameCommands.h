#pragma once
// The command line's ways into the game: the catalogue listing, and a match started the way the
// mini-game list starts one.
#include <string>

struct MatchResult;

namespace cornerparty {

// Prints one line per catalogue entry (Name, SceneName, control type, availability); returns the
// exit code.
int ListGames();

// The one-line report of a finished match:
// "match-end game=NAME places=ID,ID,... scores=N,N,... seconds=S".
std::string MatchEndLine(const MatchResult& result);

// Drives a --play request: once the menu scene is up and no load is running, writes the player
// count and asks the loader for the mini-game's scene and "MenuInGame".
class MatchLauncher {
public:
    // Checks the name against the catalogue and the registered scenes; false with a message
    // in error when the match cannot start.
    bool Prepare(const std::string& name, int players, std::string& error);
    // Once per frame; does nothing after the request went out.
    void Step();
    bool requested() const { return requested_; }

private:
    std::string name_;
    int players_ = 2;
    bool prepared_ = false;
    bool requested_ = false;
};

}  // namespace cornerparty
