#pragma once
// Authored content of the maze race: the maze's pieces, the finish and the scene.
#include "engine/core/Prefab.h"

namespace engine {
class Scene;
}

namespace content::maze {

inline constexpr int SIZE = 11;             // cells along each side; the finish sits in the middle one
inline constexpr float CELL = 3.8f;         // cell width and depth
inline constexpr float WALL_HEIGHT = 1.1f;
inline constexpr float WALL_THICKNESS = 0.3f;

// A floor tile (top at y = 0), a wall lying along x whose root stands at half its height, and a
// corner pillar (root on the floor).
const engine::Prefab& FloorTemplate();
const engine::Prefab& WallTemplate();
const engine::Prefab& PillarTemplate();

}  // namespace content::maze

// The "Maze" scene: a fresh maze every match with the finish flag in its middle cell, the four
// seats starting in its corners and a camera that keeps them all in view.
void BuildMazeScene(engine::Scene& scene);
