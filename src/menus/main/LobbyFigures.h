#pragma once
// The main menu's figures: one per seat in use, in the skin that seat wears, idling and now and
// then dancing. On a landscape screen they stand beside the party button, half on each side; on a
// portrait one in a row between the buttons and the bottom row, always clear of the buttons and
// of the phones' card.
#include <vector>

#include "engine/core/Component.h"

namespace engine::ui {
class RectTransform;
}
class FigureStage;

class LobbyFigures : public engine::Component {
public:
    // Authored.
    FigureStage* _stage = nullptr;
    engine::ui::RectTransform* _title = nullptr;
    engine::ui::RectTransform* _party = nullptr;
    engine::ui::RectTransform* _onePlayer = nullptr;
    engine::ui::RectTransform* _bottomButton = nullptr;  // any of the bottom row
    engine::ui::RectTransform* _avoid = nullptr;         // kept clear of while it shows

    // The seats a party is set up for (the saved player count, 2 to 4).
    static int SeatsInUse();

    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

private:
    // Brings the figures in line with the saved seat count and skins.
    void Refresh();
    void Arrange();

    std::vector<float> _nextMove;  // seconds until each figure's next move
    unsigned _rng = 0x2545F491u;
};
