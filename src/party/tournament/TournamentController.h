#pragma once
// Tournament mode of the mini-game list: whether it is on and which games were picked, in order.
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "framework/core/Singleton.h"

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
    // Playing the picks is not part of the game yet.
    void StartTournament() {}

    engine::Event<bool> OnEnabledTournament;
    engine::Event<const std::vector<std::string>&> OnRefreshMiniGames;

private:
    friend class org::quorvel::framework::LazySingleton<TournamentController>;
    TournamentController() = default;

    bool _isEnabled = false;
    std::vector<std::string> _miniGames;
};
