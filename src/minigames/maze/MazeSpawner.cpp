/*
 * Turns a generated grid of cells into placed floor tiles, walls and pillars. Build picks a
 * generator, lets it carve the maze, then walks the cells and hands each piece to Place. The kept
 * generator is both the record of the maze and the sign that it is built, so a later Build,
 * including the one from Start, does nothing. CellCenter and CellAt convert between cells and
 * positions with the same spacing.
 */
#include "minigames/maze/MazeSpawner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "framework/log/Log.h"

using namespace engine;

namespace MiniGame::Maze {

std::unique_ptr<MazeGenerator> MazeSpawner::MakeGenerator(MazeGenerationAlgorithm algorithm, int rows, int columns) {
    switch (algorithm) {
        case MazeGenerationAlgorithm::RecursiveTree: return std::make_unique<RecursiveTreeMazeGenerator>(rows, columns);
        case MazeGenerationAlgorithm::RandomTree: return std::make_unique<RandomTreeMazeGenerator>(rows, columns);
        case MazeGenerationAlgorithm::OldestTree: return std::make_unique<OldestTreeMazeGenerator>(rows, columns);
        case MazeGenerationAlgorithm::RecursiveDivision: return std::make_unique<DivisionMazeGenerator>(rows, columns);
        // Falls through to the return below, which also catches a value outside the enum, so the
        // result is never null.
        case MazeGenerationAlgorithm::PureRecursive: break;
    }
    return std::make_unique<PureRecursiveMazeGenerator>(rows, columns);
}

void MazeSpawner::Start() { Build(); }

Vector3 MazeSpawner::CellCenter(int row, int column) const {
    return {static_cast<float>(column) * (CellWidth + Gap()), 0.0f, static_cast<float>(row) * (CellHeight + Gap())};
}

std::pair<int, int> MazeSpawner::CellAt(Vector3 p) const {
    const int rows = _generator ? _generator->RowCount() : Rows;
    const int columns = _generator ? _generator->ColumnCount() : Columns;
    // Cells are centred on multiples of the spacing, so rounding finds the nearest one: with cells
    // of 5 and a gap of 0.2, z = 7 gives 7 / 5.2 = 1.35, row 1, and z = 8 gives 1.54, row 2.
    const int r = static_cast<int>(std::lround(p.z / (CellHeight + Gap())));
    const int c = static_cast<int>(std::lround(p.x / (CellWidth + Gap())));
    // Before Build, Rows or Columns may still be below 1; the inner max keeps the upper bound from
    // dropping under 0, which std::clamp does not allow.
    return {std::clamp(r, 0, std::max(0, rows - 1)), std::clamp(c, 0, std::max(0, columns - 1))};
}

void MazeSpawner::Place(const Prefab& prefab, Vector3 at, float yaw, bool addOwnPosition) {
    GameObject* go = prefab.Instantiate();
    if (!go) return;
    // The prefab's own position must be read before it is overwritten; for walls it carries the
    // height that stands them on the floor.
    if (addOwnPosition) at += go->transform()->position();
    go->transform()->setPosition(at);
    go->transform()->setRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
    go->transform()->SetParent(transform(), true);
}

void MazeSpawner::Build() {
    if (_generator) return;
    if (Rows < 1 || Columns < 1) {
        Log::E("MazeSpawner.Build", "a maze of " + std::to_string(Rows) + " x " + std::to_string(Columns) +
                                        " cells cannot be built; building " + std::to_string(DEFAULT_SIZE) + " x " +
                                        std::to_string(DEFAULT_SIZE));
        // Both sizes are replaced even if one was valid: 0 x 8 becomes 5 x 5.
        Rows = Columns = DEFAULT_SIZE;
    }
    // Seeded right before generating, so that no other draw comes between. This resets the
    // engine's shared generator, so later draws elsewhere follow from the seed too.
    if (!FullRandom) Random::InitState(static_cast<std::uint32_t>(RandomSeed));
    _generator = MakeGenerator(Algorithm, Rows, Columns);
    _generator->GenerateMaze();

    const float g = Gap();
    for (int r = 0; r < _generator->RowCount(); ++r) {
        for (int c = 0; c < _generator->ColumnCount(); ++c) {
            const MazeCell* cell = _generator->GetMazeCell(r, c);
            // Must stay the same spacing as CellCenter, or positions asked for there would miss
            // the built cells.
            const float x = static_cast<float>(c) * (CellWidth + g);
            const float z = static_cast<float>(r) * (CellHeight + g);
            if (Floor) Place(Floor, {x, 0, z}, 0.0f, false);
            // Each cell places its own walls, so a wall marked by both neighbours stands twice, a
            // gap apart: with cells of 5 and a gap of 0.2, at x = 2.5 from column 0 and x = 2.7
            // from column 1.
            if (Wall && cell->WallRight) Place(Wall, {x + CellWidth / 2, 0, z}, 90.0f, true);
            if (Wall && cell->WallFront) Place(Wall, {x, 0, z + CellHeight / 2}, 0.0f, true);
            if (Wall && cell->WallLeft) Place(Wall, {x - CellWidth / 2, 0, z}, 270.0f, true);
            if (Wall && cell->WallBack) Place(Wall, {x, 0, z - CellHeight / 2}, 180.0f, true);
            if (cell->IsGoal && GoalPrefab) Place(GoalPrefab, {x, 1, z}, 0.0f, false);
        }
    }
    if (!Pillar) return;
    // Pillars stand on cell corners, one more than the cells along each axis: 5 x 5 cells take 6 x
    // 6 pillars.
    for (int r = 0; r <= _generator->RowCount(); ++r)
        for (int c = 0; c <= _generator->ColumnCount(); ++c)
            Place(Pillar, {(CellWidth + g) * c - CellWidth / 2, 0, (CellHeight + g) * r - CellHeight / 2}, 0.0f, false);
}

}  // namespace MiniGame::Maze
