#pragma once
// Builds a maze's floor, walls and pillars on its first frame from a generated grid. Unless
// FullRandom is set, the shared random generator is seeded first, so the same maze comes every time.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/math/Vector3.h"
#include "minigames/maze/MazeGenerators.h"

namespace MiniGame::Maze {

class MazeSpawner : public engine::Component {
public:
    enum class MazeGenerationAlgorithm { PureRecursive = 0, RecursiveTree = 1, RandomTree = 2, OldestTree = 3, RecursiveDivision = 4 };

    static constexpr float GAP = 0.2f;
    static constexpr int DEFAULT_SIZE = 5;

    // Authored.
    MazeGenerationAlgorithm Algorithm = MazeGenerationAlgorithm::PureRecursive;
    bool FullRandom = false;
    int RandomSeed = 12345;
    engine::Prefab Floor;
    engine::Prefab Wall;        // lies along x; its own position is added to every wall's
    engine::Prefab Pillar;      // may be empty
    engine::Prefab GoalPrefab;  // may be empty
    int Rows = DEFAULT_SIZE;
    int Columns = DEFAULT_SIZE;
    float CellWidth = 5.0f;
    float CellHeight = 5.0f;
    bool AddGaps = true;

    static std::unique_ptr<MazeGenerator> MakeGenerator(MazeGenerationAlgorithm algorithm, int rows, int columns);

    void Start() override;
    // Builds the maze once (the first frame does it; earlier callers may too).
    void Build();

    // The grid built, or null before Build.
    const MazeGenerator* Generator() const { return _generator.get(); }
    // A cell's centre on the floor, and the cell a floor point lies in (clamped to the grid).
    engine::Vector3 CellCenter(int row, int column) const;
    std::pair<int, int> CellAt(engine::Vector3 position) const;

private:
    float Gap() const { return AddGaps ? GAP : 0.0f; }
    void Place(const engine::Prefab& prefab, engine::Vector3 at, float yaw, bool addOwnPosition);

    std::unique_ptr<MazeGenerator> _generator;
};

}  // namespace MiniGame::Maze
