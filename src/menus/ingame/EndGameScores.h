#pragma once
// The results screen's score column: one line per player in place order, in the seat's colour.
// Shown only for mini-games whose record lists the SCORE element.
#include <vector>

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}
class Player;
class MiniGameData;

class EndGameScores : public engine::Component {
public:
    // Authored, one per seat.
    std::vector<engine::ui::Text*> _textsScore;
    // Optional: beside each score its seat's symbol, so the colours need not be told apart.
    std::vector<engine::ui::Text*> _textsSymbol;

    void Init(const std::vector<Player*>& players, const MiniGameData& miniGameData);
};
