// Every maze builder, over many seeds and shapes: a perfect maze (each cell reachable, one path
// between any two), walls that agree from both sides, a closed outer edge, and a finish in the
// middle that every corner can reach.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "minigames/maze/MazeAutoplay.h"
#include "minigames/maze/MazeGenerators.h"
#include "minigames/maze/MazeSpawner.h"

using namespace MiniGame::Maze;
using Algorithm = MazeSpawner::MazeGenerationAlgorithm;

namespace {

// Both loops over the builders read this list, so a new algorithm stays untested until it is added
// here, and its traces read "?" until Name knows it too.
constexpr Algorithm kAll[] = {Algorithm::PureRecursive, Algorithm::RecursiveTree, Algorithm::RandomTree,
                              Algorithm::OldestTree, Algorithm::RecursiveDivision};

const char* Name(Algorithm a) {
    switch (a) {
        case Algorithm::PureRecursive: return "PureRecursive";
        case Algorithm::RecursiveTree: return "RecursiveTree";
        case Algorithm::RandomTree: return "RandomTree";
        case Algorithm::OldestTree: return "OldestTree";
        case Algorithm::RecursiveDivision: return "RecursiveDivision";
    }
    return "?";
}

// Adds four bools, giving 0 to 4 ways out of the cell; exactly 1 is a dead end. Edge cells count
// correctly because IsOpen answers false towards the outside.
int Openings(const MazeGenerator& m, int r, int c) {
    return m.IsOpen(r, c, 0, 1) + m.IsOpen(r, c, 0, -1) + m.IsOpen(r, c, 1, 0) + m.IsOpen(r, c, -1, 0);
}

// What makes a grid a perfect maze, checked from the cells' flags alone.
void ExpectPerfect(const MazeGenerator& m) {
    const int rows = m.RowCount(), cols = m.ColumnCount();
    int edges = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const MazeCell& cell = *m.GetMazeCell(r, c);
            // Each check reads "if on this edge, then walled". A failed ASSERT leaves only this
            // helper, so the caller has to look for failures itself.
            ASSERT_TRUE(c != cols - 1 || cell.WallRight) << r << "," << c;
            ASSERT_TRUE(c != 0 || cell.WallLeft) << r << "," << c;
            ASSERT_TRUE(r != rows - 1 || cell.WallFront) << r << "," << c;
            ASSERT_TRUE(r != 0 || cell.WallBack) << r << "," << c;
            // The range test comes first because GetMazeCell gives null outside the grid, and the
            // short circuit keeps that null from being dereferenced.
            ASSERT_TRUE(c + 1 >= cols || cell.WallRight == m.GetMazeCell(r, c + 1)->WallLeft) << r << "," << c;
            ASSERT_TRUE(r + 1 >= rows || cell.WallFront == m.GetMazeCell(r + 1, c)->WallBack) << r << "," << c;
            // Each passage is counted once, from the cell on its left or back side; counting all
            // four sides would double the total.
            edges += !cell.WallRight && c + 1 < cols;
            edges += !cell.WallFront && r + 1 < rows;
        }
    // Connected with cells - 1 passages: a tree, so exactly one path between any two cells.
    EXPECT_EQ(edges, rows * cols - 1);
    // A flood fill from (0, 0), with cells indexed row by row: in a 4x13 grid, (3, 5) is 3 * 13 +
    // 5 = 44.
    std::vector<bool> seen(static_cast<std::size_t>(rows * cols));
    std::deque<std::pair<int, int>> q{{0, 0}};
    seen[0] = true;
    int reached = 1;
    while (!q.empty()) {
        const auto [r, c] = q.front();
        q.pop_front();
        for (const auto& [dr, dc] : {std::pair{0, 1}, {1, 0}, {0, -1}, {-1, 0}}) {
            if (!m.IsOpen(r, c, dr, dc)) continue;
            const std::size_t i = static_cast<std::size_t>((r + dr) * cols + c + dc);
            if (seen[i]) continue;
            // Marked when queued rather than when taken out, so a cell reached from two sides is
            // still counted once.
            seen[i] = true;
            ++reached;
            q.emplace_back(r + dr, c + dc);
        }
    }
    // The passage count alone is not enough: a 2x3 grid with four cells in a ring and the other
    // two joined also has 5 passages, but the fill reaches only 4 cells.
    EXPECT_EQ(reached, rows * cols);
}

TEST(MazeGenerators, EveryBuilderMakesAPerfectMazeOfEveryShape) {
    const std::pair<int, int> shapes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {5, 5}, {4, 13}, {9, 9}, {30, 30}};
    // Grids above 200 cells get 5 seeds and smaller ones 40, so of these shapes only 30x30 runs
    // the short list.
    for (Algorithm a : kAll)
        for (const auto& [rows, cols] : shapes)
            for (std::uint32_t seed = 1; seed <= (rows * cols > 200 ? 5u : 40u); ++seed) {
                SCOPED_TRACE(std::string(Name(a)) + " " + std::to_string(rows) + "x" + std::to_string(cols) + " seed " +
                             std::to_string(seed));
                // Seeded before the builder is even made, so the seed in the trace is enough to
                // repeat a failing maze.
                engine::Random::InitState(seed);
                auto maze = MazeSpawner::MakeGenerator(a, rows, cols);
                maze->GenerateMaze();
                ASSERT_EQ(maze->RowCount(), rows);
                ASSERT_EQ(maze->ColumnCount(), cols);
                ExpectPerfect(*maze);
                // Stops at the first bad maze, before paths are searched in it; HasFailure also
                // catches the helper's EXPECT checks.
                if (HasFatalFailure() || HasFailure()) return;
                // The finish in the middle cell, reachable from every corner a seat starts in.
                const MazeAutoplay::Cell finish{rows / 2, cols / 2};
                // For 4x13 the finish is (2, 6). In 1x1 the corners and the finish are all (0, 0),
                // and the path must still hold that one cell.
                for (const MazeAutoplay::Cell& corner : {MazeAutoplay::Cell{0, 0}, {0, cols - 1}, {rows - 1, cols - 1}, {rows - 1, 0}}) {
                    const auto path = MazeAutoplay::PathBetween(*maze, corner, finish);
                    ASSERT_FALSE(path.empty());
                    EXPECT_EQ(path.front(), corner);
                    EXPECT_EQ(path.back(), finish);
                }
                // Dead ends met while carving are marked; division marks none.
                for (int r = 0; r < rows; ++r)
                    for (int c = 0; c < cols; ++c) {
                        const MazeCell& cell = *maze->GetMazeCell(r, c);
                        EXPECT_TRUE(cell.IsVisited);
                        const bool divided = a == Algorithm::RecursiveDivision;
                        EXPECT_FALSE(divided && cell.IsGoal) << r << "," << c;
                        // Checked one way only: a marked cell must have a single opening, but an
                        // unmarked dead end passes. The 1x1 maze is exempt because its only cell
                        // has no opening.
                        EXPECT_TRUE(divided || !cell.IsGoal || rows * cols == 1 || Openings(*maze, r, c) == 1) << r << "," << c;
                    }
            }
}

TEST(MazeGenerators, TheBuildersDifferAndTheSameSeedRepeats) {
    auto walls = [](Algorithm a, std::uint32_t seed) {
        engine::Random::InitState(seed);
        auto maze = MazeSpawner::MakeGenerator(a, 9, 9);
        maze->GenerateMaze();
        // Two characters a cell, 162 in all; left and back walls would only repeat the neighbours'
        // right and front ones.
        std::string s;
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) s += maze->GetMazeCell(r, c)->WallRight ? 'R' : '.', s += maze->GetMazeCell(r, c)->WallFront ? 'F' : '.';
        return s;
    };
    for (Algorithm a : kAll) {
        EXPECT_EQ(walls(a, 3), walls(a, 3)) << Name(a);
        EXPECT_NE(walls(a, 3), walls(a, 4)) << Name(a);
    }
    // The same seed on both sides, so a difference comes from the builder and not from the draw.
    EXPECT_NE(walls(Algorithm::OldestTree, 3), walls(Algorithm::RandomTree, 3));
    EXPECT_NE(walls(Algorithm::RecursiveDivision, 3), walls(Algorithm::PureRecursive, 3));
}

TEST(MazeGenerators, ASizeBelowOneIsTakenAsOneAndNothingReadsOutsideTheGrid) {
    // These become 1x5, 5x1 and 1x1. No seed is set, as the checks must hold for any draw.
    for (const auto& [rows, cols] : {std::pair{0, 5}, {5, 0}, {-3, -3}}) {
        auto maze = MazeSpawner::MakeGenerator(Algorithm::RandomTree, rows, cols);
        maze->GenerateMaze();
        EXPECT_EQ(maze->RowCount(), std::max(rows, 1));
        EXPECT_EQ(maze->ColumnCount(), std::max(cols, 1));
        ExpectPerfect(*maze);
    }
    auto maze = MazeSpawner::MakeGenerator(Algorithm::PureRecursive, 3, 3);
    maze->GenerateMaze();
    // Valid indices run from 0 to 2, so these two lie one step past the last row and one before
    // the first column.
    EXPECT_EQ(maze->GetMazeCell(3, 0), nullptr);
    EXPECT_EQ(maze->GetMazeCell(0, -1), nullptr);
    EXPECT_FALSE(maze->IsOpen(0, 2, 0, 1)) << "no way out of the grid";
}

}  // namespace
