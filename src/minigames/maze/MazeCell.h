#pragma once
// One cell of a generated maze grid: which of its four sides are walls.

namespace MiniGame::Maze {

struct MazeCell {
    bool IsVisited = false;
    bool WallRight = false;  // +x
    bool WallFront = false;  // +z
    bool WallLeft = false;   // -x
    bool WallBack = false;   // -z
    bool IsGoal = false;     // a dead end the generator met
};

}  // namespace MiniGame::Maze
