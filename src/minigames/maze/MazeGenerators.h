#pragma once
// The maze builders. Each fills a rows x columns grid of cells with a perfect maze: every cell
// reachable and exactly one path between any two. Random draws come from the engine's shared
// generator, so seeding it first gives the same maze again. Rows run along z, columns along x.
#include <memory>
#include <vector>

#include "minigames/maze/MazeCell.h"

namespace MiniGame::Maze {

class MazeGenerator {
public:
    // Sizes below 1 are reported and taken as 1.
    MazeGenerator(int rows, int columns);
    virtual ~MazeGenerator() = default;

    virtual void GenerateMaze() = 0;

    // Null outside the grid.
    MazeCell* GetMazeCell(int row, int column);
    const MazeCell* GetMazeCell(int row, int column) const;
    int RowCount() const { return _rows; }
    int ColumnCount() const { return _columns; }

    // Whether a step from the cell to its neighbour (dr, dc one of the four sides) is open.
    bool IsOpen(int row, int column, int dr, int dc) const;

protected:
    // Every cell walled on all four sides and unvisited.
    void CloseAll();
    // Takes down the wall between a cell and its neighbour, on both sides.
    void Carve(int row, int column, int dr, int dc);
    // The neighbours not yet visited, as (dr, dc) steps.
    std::vector<std::pair<int, int>> UnvisitedNeighbours(int row, int column) const;

private:
    int _rows;
    int _columns;
    std::vector<MazeCell> _cells;
};

// Recursive backtracker: depth-first carving from a random cell.
class PureRecursiveMazeGenerator : public MazeGenerator {
public:
    using MazeGenerator::MazeGenerator;
    void GenerateMaze() override;
};

// Growing tree: carves on from a cell of the open list that GetCellInRange picks.
class TreeMazeGenerator : public MazeGenerator {
public:
    using MazeGenerator::MazeGenerator;
    void GenerateMaze() override;

protected:
    // An index into the open list, 0 (oldest) to max (newest).
    virtual int GetCellInRange(int max) = 0;
};

class RecursiveTreeMazeGenerator : public TreeMazeGenerator {
public:
    using TreeMazeGenerator::TreeMazeGenerator;

protected:
    int GetCellInRange(int max) override { return max; }
};

class RandomTreeMazeGenerator : public TreeMazeGenerator {
public:
    using TreeMazeGenerator::TreeMazeGenerator;

protected:
    int GetCellInRange(int max) override;
};

class OldestTreeMazeGenerator : public TreeMazeGenerator {
public:
    using TreeMazeGenerator::TreeMazeGenerator;

protected:
    int GetCellInRange(int) override { return 0; }
};

// Recursive division: an open field split by walls, each with one gap, until every chamber is
// one cell wide.
class DivisionMazeGenerator : public MazeGenerator {
public:
    using MazeGenerator::MazeGenerator;
    void GenerateMaze() override;
};

}  // namespace MiniGame::Maze
