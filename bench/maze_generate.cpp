// Generating one 30 x 30 maze with each of the five builders (grid only, no scene objects).
#include <benchmark/benchmark.h>

#include "engine/core/Random.h"
#include "minigames/maze/MazeSpawner.h"

using MiniGame::Maze::MazeSpawner;
using Algorithm = MazeSpawner::MazeGenerationAlgorithm;

namespace {

// Each run starts its seed at 1 and raises it once per maze, so the five builders work through the
// same sequence of seeds. Seeding and making the generator fall inside the timed loop along with
// GenerateMaze.
void Generate30x30(benchmark::State& state, Algorithm algorithm) {
    std::uint32_t seed = 1;
    for (auto _ : state) {
        engine::Random::InitState(seed++);
        auto maze = MazeSpawner::MakeGenerator(algorithm, 30, 30);
        maze->GenerateMaze();
        // Cells count from zero, so (29, 29) is the far corner of a 30 x 30 grid. Reading it keeps
        // the compiler from dropping the work.
        benchmark::DoNotOptimize(maze->GetMazeCell(29, 29)->WallRight);
    }
}

BENCHMARK_CAPTURE(Generate30x30, PureRecursive, Algorithm::PureRecursive)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Generate30x30, RecursiveTree, Algorithm::RecursiveTree)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Generate30x30, RandomTree, Algorithm::RandomTree)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Generate30x30, OldestTree, Algorithm::OldestTree)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Generate30x30, RecursiveDivision, Algorithm::RecursiveDivision)->Unit(benchmark::kMicrosecond);

}  // namespace
