// Whole four-player autoplay matches of the mini-games, without drawing, from the start to the
// end. "speedup" is game seconds played per second of wall time; "speedup_cpu" the same per second
// of this process's CPU time, steadier on a busy machine.
#include <benchmark/benchmark.h>

#include "MatchBench.h"

namespace {

constexpr int kFrameLimit = 120 * 60;

void AutoplayMatch(benchmark::State& state, const char* name) { matchbench::PlayMatches(state, name, kFrameLimit); }

BENCHMARK_CAPTURE(AutoplayMatch, Coins, "Coins")->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK_CAPTURE(AutoplayMatch, Remember, "Remember")->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK_CAPTURE(AutoplayMatch, DontFall, "DontFall")->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK_CAPTURE(AutoplayMatch, PingPong, "PingPong")->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK_CAPTURE(AutoplayMatch, Maze, "Maze")->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
