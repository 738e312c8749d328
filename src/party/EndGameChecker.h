#pragma once
// The rule engine of one match: who still plays, who finished in which order, the match
// countdown, when the match ends and how the finishing order becomes places.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Callback.h"
#include "party/data/MiniGameData.h"

class Player;
class GameplayPlayerData;

class EndGameChecker {
public:
    explicit EndGameChecker(const MiniGameData& miniGameData);
    virtual ~EndGameChecker();
    EndGameChecker(const EndGameChecker&) = delete;
    EndGameChecker& operator=(const EndGameChecker&) = delete;

    // Gives the player its record for this match and adds it to the still-playing list.
    virtual void AddedPlayer(Player* player);
    void StartGame();
    // Finishes a still-playing player; the match ends once countLeftPlayersForEndGame or fewer remain.
    Player* PlayerToFinished(std::string_view playerId, int countLeftPlayersForEndGame = 1);
    // Finishes these still-playing players at once: they share the place they reach, unless the
    // place order itself tells them apart (a higher score).
    void PlayersToFinishedTogether(const std::vector<std::string>& playerIds, int countLeftPlayersForEndGame = 1);
    void DecreaseLive(std::string_view playerId);
    bool IsEndLives(std::string_view playerId) const;
    GameplayPlayerData* GetGameplayPlayerData(std::string_view playerId) const;
    Player* GetPlayer(std::string_view playerId) const;

    const std::vector<Player*>& LivedPlayers() const { return _livedPlayers; }
    // Finishing order until the end, place order after it.
    const std::vector<Player*>& FinishedPlayers() const { return _finishedPlayers; }
    // After the end, the place of each finished player from 1, equal for shared places and the
    // next place skipping as many as share (1, 1, 3); empty before the end.
    const std::vector<int>& Places() const { return _places; }
    const MiniGameData& GetMiniGameData() const { return _miniGameData; }

    bool IsStartGame() const { return _isStartGame; }
    bool IsEndGame() const { return _isEndGame; }
    int LeftSeconds() const { return _leftSeconds; }

    engine::Event<> OnEndGame;
    engine::Event<int> OnRefreshTimer;

private:
    void FinishPlayer(Player* player, int group);
    void EndGame();
    void SortIntoPlaces();
    void CountdownStep();
    void ScheduleCountdownStep(float lateness = 0.0f);
    void CancelCountdownStep();

    bool _isEndGame = false;
    bool _isStartGame = false;
    bool _countdownPending = false;
    std::vector<Player*> _livedPlayers;
    std::vector<Player*> _finishedPlayers;
    std::vector<int> _finishGroups;  // beside _finishedPlayers: players finished at once share one
    int _nextGroup = 0;
    std::vector<int> _places;
    MiniGameData _miniGameData;
    int _leftSeconds = 0;
};
