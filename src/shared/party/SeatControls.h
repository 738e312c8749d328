#pragma once
// The four seat control blocks of every mini-game scene, one per corner of the landscape screen,
// each turned to face its seat's edge (the two far seats turned 180 degrees).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/math/Rect.h"

namespace engine {
class AnimatorController;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace content::party {

// Keeps the blocks on the rectangles of CornerBlockRects as the screen, its safe area or the
// banner change, with the canvas scaled by the screen's short side.
class CornerBlocksLayout : public engine::Component {
public:
    std::vector<engine::ui::RectTransform*> _blocks;  // authored, in seat order

    void Update() override;
    void Apply();
    // Whether the blocks show a score or lives (the match turns them on), so they need the strip.
    bool scoreOrLives() const;

private:
    unsigned _screenVersion = ~0u;
    engine::Rect _area;
    bool _scoreOrLives = false;
};

// A canvas "SeatControls" holding "UserControl_1".."UserControl_4" (seats player1..player4:
// bottom-left, bottom-right, top-right, top-left).
const engine::Prefab& SeatControlsTemplate();

// The block's intro: triggers "joystick" and "tap" pop the matching widget in.
std::shared_ptr<engine::AnimatorController> SeatIntroController();

// One life icon: a LiveView whose bool "enabled" shows the full or the empty heart.
const engine::Prefab& LifeIconTemplate();

// The seat's symbol, drawn beside its colour so colour-blind players can tell seats apart.
const char* SeatSymbolGlyph(const std::string& playerId);

}  // namespace content::party
