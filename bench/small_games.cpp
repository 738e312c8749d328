// Four-player autoplay matches of the small games (tap race, dodge, duel, change colour, snowball,
// free fall), headless and without drawing, frame after frame at 60 fps of game time until each
// match ends. "speedup" is game seconds played per second of wall time; "speedup_cpu" the same
// per second of this process's CPU time, steadier on a busy machine.
#include <benchmark/benchmark.h>

#include "MatchBench.h"

namespace {

constexpr int kFrameLimit = 130 * 60;  // every record's countdown ends a match before this

void BM_SmallGameAutoplayMatch4(benchmark::State& state, const char* name) { matchbench::PlayMatches(state, name, kFrameLimit); }

BENCHMARK_CAPTURE(BM_SmallGameAutoplayMatch4, RunnerTap, "RunnerTap")->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK_CAPTURE(BM_SmallGameAutoplayMatch4, Dodge, "Dodge")->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK_CAPTURE(BM_SmallGameAutoplayMatch4, Duel, "Duel")->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK_CAPTURE(BM_SmallGameAutoplayMatch4, ChangeColor, "ChangeColor")->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK_CAPTURE(BM_SmallGameAutoplayMatch4, ThrowSnowball, "ThrowSnowball")->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK_CAPTURE(BM_SmallGameAutoplayMatch4, FreeFall, "FreeFall")->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

}  // namespace
