#pragma once
// The game's analytics vocabulary: matches, tournaments, skins bought and resource changes.
#include <functional>
#include <string>
#include <string_view>

class TrackersController {
public:
    // The match events take the current mini-game's name from this source (the match core sets it).
    // An empty name means no match is running.
    static void SetMiniGameNameSource(std::function<std::string()> source);

    static void StartMiniGame();
    static void EndMiniGame();
    static void RestartMiniGame();
    static void LeaveMiniGame();
    // games: the names in playing order, comma-separated.
    static void StartTournament(std::string_view games, int count, int players);
    // index: the game's number in the tournament from 1; winner: the first place's seat.
    static void EndTournamentGame(std::string_view name, int index, std::string_view winner);
    // champions: the seats ranked first, comma-separated (more than one when shared).
    static void EndTournament(int games, std::string_view champions, int points);
    static void LeaveTournament(int played, int games);
    // priceType: 0 coins, 1 gems, anything else unknown.
    static void BuySkin(int priceType, std::string_view name);
    static void ChangeResource(std::string_view id, int value);

private:
    static void SendMiniGame(std::string_view event, std::string_view title);
};
