#pragma once
// Keeps the follow camera's runners out of the seats' corner blocks at every screen shape: the
// blocks cover the picture's corners, so the camera leaves either the side columns or the top and
// bottom bands free, whichever costs the picture less.
#include "engine/core/Component.h"

namespace MiniGame::Maze {

class MultiTargetCamera;

class SeatBlockMargins : public engine::Component {
public:
    // Sets the camera's picture shares for the current screen.
    void Apply(MultiTargetCamera& follow) const;
    // Before the camera's own late update on the same object: added to it first.
    void LateUpdate() override;
};

}  // namespace MiniGame::Maze
