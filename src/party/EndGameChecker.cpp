#include "party/EndGameChecker.h"

#include <algorithm>
#include <memory>

#include "framework/log/Log.h"
#include "framework/updater/Updater.h"
#include "party/GameplayPlayerData.h"
#include "party/Player.h"
#include "party/data/PlayersData.h"

using org::quorvel::framework::Updater;

namespace {
bool HasId(const Player* p, std::string_view id) { return p && p->Data() && p->Data()->PlayerId == id; }
}  // namespace

EndGameChecker::EndGameChecker(const MiniGameData& miniGameData) : _miniGameData(miniGameData) {
    _livedPlayers.reserve(4);
    _finishedPlayers.reserve(4);
}

EndGameChecker::~EndGameChecker() { CancelCountdownStep(); }

void EndGameChecker::AddedPlayer(Player* player) {
    if (!player) {
        Log::E("EndGameChecker.AddedPlayer", "player is null");
        return;
    }
    player->SetGameplayData(std::make_shared<GameplayPlayerData>(_miniGameData));
    _livedPlayers.push_back(player);
}

void EndGameChecker::StartGame() {
    // A second start would run a second countdown beside the first.
    if (_isStartGame) {
        Log::E("EndGameChecker.StartGame", "the match has started already");
        return;
    }
    _isStartGame = true;
    if (_miniGameData.ContainsUiElement(GameEndChecker::TIMER)) {
        _leftSeconds = _miniGameData.Seconds;
        ScheduleCountdownStep();
    }
}

Player* EndGameChecker::PlayerToFinished(std::string_view playerId, int countLeftPlayersForEndGame) {
    auto it = std::find_if(_livedPlayers.begin(), _livedPlayers.end(), [&](Player* p) { return HasId(p, playerId); });
    if (it == _livedPlayers.end()) return nullptr;
    Player* player = *it;
    // Out of the list before its listeners run, so a listener finishing it again finds nobody.
    _livedPlayers.erase(it);
    FinishPlayer(player, _nextGroup++);
    if (static_cast<int>(_livedPlayers.size()) <= countLeftPlayersForEndGame) EndGame();
    return player;
}

void EndGameChecker::PlayersToFinishedTogether(const std::vector<std::string>& playerIds, int countLeftPlayersForEndGame) {
    std::vector<Player*> group;
    for (const std::string& id : playerIds) {
        auto it = std::find_if(_livedPlayers.begin(), _livedPlayers.end(), [&](Player* p) { return HasId(p, id); });
        if (it == _livedPlayers.end()) continue;
        group.push_back(*it);
        _livedPlayers.erase(it);
    }
    if (group.empty()) return;
    const int id = _nextGroup++;
    for (Player* p : group) FinishPlayer(p, id);
    if (static_cast<int>(_livedPlayers.size()) <= countLeftPlayersForEndGame) EndGame();
}

void EndGameChecker::DecreaseLive(std::string_view playerId) {
    if (auto* data = GetGameplayPlayerData(playerId)) data->DecreaseLive();
}

bool EndGameChecker::IsEndLives(std::string_view playerId) const {
    const auto* data = GetGameplayPlayerData(playerId);
    return !data || data->Lives <= 0;
}

GameplayPlayerData* EndGameChecker::GetGameplayPlayerData(std::string_view playerId) const {
    Player* p = GetPlayer(playerId);
    return p ? p->GameplayData() : nullptr;
}

Player* EndGameChecker::GetPlayer(std::string_view playerId) const {
    for (Player* p : _livedPlayers)
        if (HasId(p, playerId)) return p;
    return nullptr;
}

void EndGameChecker::FinishPlayer(Player* player, int group) {
    player->Finish();
    _finishedPlayers.push_back(player);
    _finishGroups.push_back(group);
}

void EndGameChecker::EndGame() {
    if (_isEndGame) return;
    CancelCountdownStep();
    _isEndGame = true;
    // Whoever is still playing at the end (the survivors at the timer) reaches the same place:
    // the seat order they are finished in decides nothing.
    std::vector<Player*> left;
    left.swap(_livedPlayers);
    const int survivors = _nextGroup++;
    for (Player* p : left) FinishPlayer(p, survivors);
    SortIntoPlaces();
    OnEndGame.Invoke();
}

void EndGameChecker::SortIntoPlaces() {
    struct Entry {
        Player* player;
        int group;
    };
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < _finishedPlayers.size(); ++i) entries.push_back({_finishedPlayers[i], _finishGroups[i]});
    const auto score = [](const Entry& e) { return e.player->GameplayData() ? e.player->GameplayData()->Score : 0; };
    const bool byScore = _miniGameData.PlayersFinishSortedType == PlayersFinishSortedType::BestScore;
    switch (_miniGameData.PlayersFinishSortedType) {
        case PlayersFinishSortedType::BestScore:
            // Stable: equal scores keep their finishing order.
            std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) { return score(a) > score(b); });
            break;
        case PlayersFinishSortedType::Reverse:
            std::reverse(entries.begin(), entries.end());
            break;
        case PlayersFinishSortedType::None:
            break;
    }
    _places.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        _finishedPlayers[i] = entries[i].player;
        _finishGroups[i] = entries[i].group;
        const bool shared = i > 0 && entries[i].group == entries[i - 1].group &&
                            (!byScore || score(entries[i]) == score(entries[i - 1]));
        _places.push_back(shared ? _places.back() : static_cast<int>(i) + 1);
    }
}

void EndGameChecker::CountdownStep() {
    _countdownPending = false;
    if (_isEndGame) return;
    _leftSeconds -= 1;
    OnRefreshTimer.Invoke(_leftSeconds);
    if (_isEndGame) return;  // a listener may have ended the match already
    if (_leftSeconds <= 0) EndGame();
    else ScheduleCountdownStep(Updater::Instance() ? Updater::Instance()->DueLateness() : 0.0f);
}

void EndGameChecker::ScheduleCountdownStep(float lateness) {
    Updater* updater = Updater::Instance();
    if (!updater) {
        Log::E("EndGameChecker.StartGame", "Updater is null, the match countdown can't run");
        return;
    }
    _countdownPending = true;
    // Each step is due a whole second after the previous one was due, not after it ran, so the
    // frames a step waits for its second do not add up over the match. A frame longer than a
    // second (the frame limiter prevents those) would only delay the next step by a frame.
    const float delay = std::max(1.0f - lateness, 1e-6f);
    updater->AddDelayedCall(delay, engine::Action(this, &EndGameChecker::CountdownStep), false);
}

void EndGameChecker::CancelCountdownStep() {
    if (!_countdownPending) return;
    _countdownPending = false;
    if (Updater* updater = Updater::Instance()) updater->RemoveDelayedCall(engine::Action(this, &EndGameChecker::CountdownStep));
}
