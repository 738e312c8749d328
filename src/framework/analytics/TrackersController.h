#pragma once
// The game's analytics vocabulary: matches, skins bought and resource changes.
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
    // priceType: 0 coins, 1 gems, anything else unknown.
    static void BuySkin(int priceType, std::string_view name);
    static void ChangeResource(std::string_view id, int value);

private:
    static void SendMiniGame(std::string_view event, std::string_view title);
};
