#pragma once
// Draws the built maze as one mesh per material: hundreds of walls, pillars and tiles would
// otherwise cost a draw call each. The pieces keep their colliders; only their renderers go quiet.
#include "engine/core/Component.h"

namespace MiniGame::Maze {

class MazeMeshMerge : public engine::Component {
public:
    // Sits on the MazeSpawner's object; has the maze built first if it is not yet.
    void Start() override;
    // How many renderers now draw what the pieces drew.
    int MergedRenderers() const { return _merged; }

private:
    int _merged = 0;
};

}  // namespace MiniGame::Maze
