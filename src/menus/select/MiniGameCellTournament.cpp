/*
 * Keeps a card's badge in step with TournamentController. Awake subscribes to two of its events
 * and OnDestroy undoes that, while Init handles a change of game. Init and both events end in
 * OnRefreshMiniGames, which looks the game up by name among the picks.
 */
#include "menus/select/MiniGameCellTournament.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "party/data/MiniGameData.h"
#include "party/tournament/TournamentController.h"

void MiniGameCellTournament::Awake() {
    auto& t = TournamentController::Instance();
    t.OnEnabledTournament.Add({this, &MiniGameCellTournament::OnEnabledTournament});
    t.OnRefreshMiniGames.Add({this, &MiniGameCellTournament::OnRefreshMiniGames});
    _subscribed = true;
}

void MiniGameCellTournament::OnDestroy() {
    if (!_subscribed) return;
    auto& t = TournamentController::Instance();
    t.OnEnabledTournament.Remove({this, &MiniGameCellTournament::OnEnabledTournament});
    t.OnRefreshMiniGames.Remove({this, &MiniGameCellTournament::OnRefreshMiniGames});
    _subscribed = false;
}

void MiniGameCellTournament::Init(const MiniGameData* data) {
    _data = data;
    // A newly bound game has had no event of its own, so the current mode is read here.
    OnEnabledTournament(TournamentController::Instance().IsEnabled());
}

void MiniGameCellTournament::OnEnabledTournament(bool enabled) {
    gameObject()->SetActive(enabled && _data && _data->IsAvailable);
    OnRefreshMiniGames(TournamentController::Instance().Games());
}

void MiniGameCellTournament::OnRefreshMiniGames(const std::vector<std::string>& games) {
    int index = -1;
    if (_data) {
        auto it = std::find(games.begin(), games.end(), _data->Name);
        if (it != games.end()) index = static_cast<int>(it - games.begin());
    }
    if (_numberText) {
        // Places count from 1: the second pick has index 1 and shows 2. A game not picked has
        // index -1, and its 0 is hidden.
        _numberText->setText(std::to_string(index + 1));
        _numberText->gameObject()->SetActive(index >= 0);
    }
    if (_noneImage) _noneImage->SetActive(index == -1);
    if (_bgImage) _bgImage->setColor(index >= 0 ? _selectedColor : _unselectedColor);
}
