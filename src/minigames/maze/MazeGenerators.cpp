/*
 * Fills a grid with walls and passages in one of three ways: a depth-first walk, a tree grown from
 * chosen open cells, or repeated splitting of an open field. The first two close every side and
 * carve only into unvisited cells; the third starts open and adds walls with a single gap. Either
 * way there is exactly one route between two cells that enters no cell twice. A wall between two
 * cells is stored in both, so both must change together.
 */
#include "minigames/maze/MazeGenerators.h"

#include <string>

#include "engine/core/Random.h"
#include "framework/log/Log.h"

using engine::Random;

namespace MiniGame::Maze {
namespace {

constexpr std::pair<int, int> kSteps[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

int AtLeastOne(int value, const char* what) {
    if (value >= 1) return value;
    Log::E("MazeGenerator", std::string(what) + " = " + std::to_string(value) + " is not a maze size; using 1");
    return 1;
}

}  // namespace

// The cell count is taken from the corrected _rows and _columns, so the class must declare these
// before _cells.
MazeGenerator::MazeGenerator(int rows, int columns)
    : _rows(AtLeastOne(rows, "rows")), _columns(AtLeastOne(columns, "columns")),
      _cells(static_cast<std::size_t>(_rows) * static_cast<std::size_t>(_columns)) {}

// Null outside the grid, which the other methods use as their bounds check. Cells lie row by row:
// with 11 columns, (1, 4) is element 15.
MazeCell* MazeGenerator::GetMazeCell(int row, int column) {
    if (row < 0 || row >= _rows || column < 0 || column >= _columns) return nullptr;
    return &_cells[static_cast<std::size_t>(row) * _columns + column];
}

const MazeCell* MazeGenerator::GetMazeCell(int row, int column) const {
    return const_cast<MazeGenerator*>(this)->GetMazeCell(row, column);
}

// Expects a step of one along a single axis; what matches none of the three tests is read as a
// step back. A step off the grid is closed whatever the wall flags say.
bool MazeGenerator::IsOpen(int row, int column, int dr, int dc) const {
    const MazeCell* cell = GetMazeCell(row, column);
    if (!cell || !GetMazeCell(row + dr, column + dc)) return false;
    if (dc == 1) return !cell->WallRight;
    if (dc == -1) return !cell->WallLeft;
    if (dr == 1) return !cell->WallFront;
    return !cell->WallBack;
}

// Also clears the visited and goal marks, so a maze can be generated again on the same grid.
void MazeGenerator::CloseAll() {
    for (MazeCell& c : _cells) c = MazeCell{false, true, true, true, true, false};
}

void MazeGenerator::Carve(int row, int column, int dr, int dc) {
    MazeCell* a = GetMazeCell(row, column);
    MazeCell* b = GetMazeCell(row + dr, column + dc);
    if (!a || !b) return;
    if (dc == 1) a->WallRight = b->WallLeft = false;
    else if (dc == -1) a->WallLeft = b->WallRight = false;
    else if (dr == 1) a->WallFront = b->WallBack = false;
    else a->WallBack = b->WallFront = false;
}

// Returns the steps (dr, dc) to the neighbours, not their positions; callers add them to their own
// cell.
std::vector<std::pair<int, int>> MazeGenerator::UnvisitedNeighbours(int row, int column) const {
    std::vector<std::pair<int, int>> out;
    for (const auto& [dr, dc] : kSteps) {
        const MazeCell* n = GetMazeCell(row + dr, column + dc);
        if (n && !n->IsVisited) out.emplace_back(dr, dc);
    }
    return out;
}

void PureRecursiveMazeGenerator::GenerateMaze() {
    CloseAll();
    // The walk's own stack instead of the call stack, so a large grid cannot overflow it.
    std::vector<std::pair<int, int>> stack;
    // The cell must exist, as there is no null check here; the start is drawn inside the grid and
    // later cells come from UnvisitedNeighbours. A cell with no unvisited neighbour on arrival is
    // marked as a goal.
    auto reach = [&](int r, int c) {
        MazeCell* cell = GetMazeCell(r, c);
        cell->IsVisited = true;
        cell->IsGoal = UnvisitedNeighbours(r, c).empty();
        stack.emplace_back(r, c);
    };
    reach(Random::Range(0, RowCount()), Random::Range(0, ColumnCount()));
    while (!stack.empty()) {
        // A copy, because reach adds to the stack and may move its storage.
        const auto [r, c] = stack.back();
        const auto next = UnvisitedNeighbours(r, c);
        if (next.empty()) {
            // Steps back to the previous cell, which may still have unvisited neighbours. The walk
            // ends when the start itself is removed; an 11 by 11 grid then has 120 passages for
            // 121 cells.
            stack.pop_back();
            continue;
        }
        const auto [dr, dc] = next[static_cast<std::size_t>(Random::Range(0, static_cast<int>(next.size())))];
        Carve(r, c, dr, dc);
        reach(r + dr, c + dc);
    }
}

// Works like the depth-first walk, except that GetCellInRange picks the open cell to grow from.
// Picking the newest each time would give that same walk; older cells give more side branches.
void TreeMazeGenerator::GenerateMaze() {
    CloseAll();
    std::vector<std::pair<int, int>> open;
    auto reach = [&](int r, int c) {
        MazeCell* cell = GetMazeCell(r, c);
        cell->IsVisited = true;
        cell->IsGoal = UnvisitedNeighbours(r, c).empty();
        open.emplace_back(r, c);
    };
    reach(Random::Range(0, RowCount()), Random::Range(0, ColumnCount()));
    while (!open.empty()) {
        const int max = static_cast<int>(open.size()) - 1;
        int index = GetCellInRange(max);
        // An index outside the list falls back to the newest open cell.
        if (index < 0 || index > max) index = max;
        const auto [r, c] = open[static_cast<std::size_t>(index)];
        const auto next = UnvisitedNeighbours(r, c);
        if (next.empty()) {
            open.erase(open.begin() + index);
            continue;
        }
        const auto [dr, dc] = next[static_cast<std::size_t>(Random::Range(0, static_cast<int>(next.size())))];
        Carve(r, c, dr, dc);
        reach(r + dr, c + dc);
    }
}

// Range excludes its upper bound, so the + 1 lets the newest cell be drawn too.
int RandomTreeMazeGenerator::GetCellInRange(int max) { return Random::Range(0, max + 1); }

void DivisionMazeGenerator::GenerateMaze() {
    // An open field inside the outer wall.
    for (int r = 0; r < RowCount(); ++r)
        for (int c = 0; c < ColumnCount(); ++c) {
            // Only sides on the edge of the grid become walls. No cell is marked as a goal by this
            // generator.
            MazeCell* cell = GetMazeCell(r, c);
            *cell = MazeCell{true, c == ColumnCount() - 1, r == RowCount() - 1, c == 0, r == 0, false};
        }
    struct Chamber {
        int row, column, rows, columns;
    };
    std::vector<Chamber> todo{{0, 0, RowCount(), ColumnCount()}};
    while (!todo.empty()) {
        const Chamber ch = todo.back();
        todo.pop_back();
        if (ch.rows < 2 || ch.columns < 2) continue;  // a corridor: nothing left to split
        // The longer side is split; a square is decided by a coin toss.
        const bool across = ch.rows > ch.columns || (ch.rows == ch.columns && Random::Range(0, 2) == 0);
        if (across) {
            // A wall along x between rows k and k + 1, open at one column.
            const int k = ch.row + Random::Range(0, ch.rows - 1);
            // A single gap keeps the two halves connected without creating a loop.
            const int gap = ch.column + Random::Range(0, ch.columns);
            for (int c = ch.column; c < ch.column + ch.columns; ++c) {
                if (c == gap) continue;
                GetMazeCell(k, c)->WallFront = true;
                GetMazeCell(k + 1, c)->WallBack = true;
            }
            // The halves share out the rows around the wall: 5 rows from row 0 with k = 1 become
            // rows 0..1 and 2..4.
            todo.push_back({ch.row, ch.column, k - ch.row + 1, ch.columns});
            todo.push_back({k + 1, ch.column, ch.row + ch.rows - k - 1, ch.columns});
        } else {
            // The same split turned by 90 degrees: the wall stands between columns k and k + 1,
            // and the gap is a row.
            const int k = ch.column + Random::Range(0, ch.columns - 1);
            const int gap = ch.row + Random::Range(0, ch.rows);
            for (int r = ch.row; r < ch.row + ch.rows; ++r) {
                if (r == gap) continue;
                GetMazeCell(r, k)->WallRight = true;
                GetMazeCell(r, k + 1)->WallLeft = true;
            }
            todo.push_back({ch.row, ch.column, ch.rows, k - ch.column + 1});
            todo.push_back({ch.row, k + 1, ch.rows, ch.column + ch.columns - k - 1});
        }
    }
}

}  // namespace MiniGame::Maze
