#include "party/tournament/TournamentController.h"

#include <algorithm>

void TournamentController::EnabledTournament(bool value) {
    _isEnabled = value;
    if (!value) _miniGames.clear();
    OnEnabledTournament.Invoke(value);
}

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
