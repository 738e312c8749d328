#pragma once
// The mini-game catalogue: one authored record per mini-game, in display order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "party/controls/ControlKinds.h"

namespace engine {
class Sprite;
}

// Per-seat displays and rules a mini-game uses.
enum class GameEndChecker { UNKNOWN = 0, DEAD = 1, TIMER = 2, SCORE = 3, LIVES = 4 };

// How the finishing order becomes the place order.
enum class PlayersFinishSortedType { None = 0, Reverse = 1, BestScore = 2 };

const char* ToString(UserControlType type);
const char* ToString(GameEndChecker type);
const char* ToString(PlayersFinishSortedType type);

class MiniGameData {
public:
    std::string Name;
    bool IsAvailable = false;
    bool ForPlayer1 = false;
    bool ForPlayer234 = false;
    std::string Title;  // localization key; empty: the list shows Name
    UserControlType ControlType = UserControlType::UNKNOWN;
    std::string PreviewPath;                  // picture file under assets/, loaded by the list
    std::shared_ptr<engine::Sprite> Preview;  // set once loaded
    std::string SceneName;
    std::vector<GameEndChecker> ElementsForUI;
    ::PlayersFinishSortedType PlayersFinishSortedType = ::PlayersFinishSortedType::None;
    int Lives = 0;
    int Score = 0;
    int Seconds = 0;

    bool ContainsUiElement(GameEndChecker type) const;
};

class MiniGamesData {
public:
    std::vector<MiniGameData> MiniGames;

    // Parses the catalogue's JSON text; bad input is logged and gives an empty catalogue.
    static MiniGamesData FromJson(std::string_view text, const std::string& file = "minigames.json");
    // Reads a catalogue file (by default "data/minigames.json" of the assets folder).
    static MiniGamesData Load(const std::string& path = {});
    const MiniGameData* Find(std::string_view name) const;
};
