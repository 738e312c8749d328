// A whole four-player knife-throw match on autoplay, headless and without drawing: scene load,
// spawning, rules, physics, animation and the seat blocks' UI, frame after frame at 60 fps of game
// time until the match ends. "speedup" is game seconds played per second of wall time;
// "speedup_cpu" the same per second of this process's CPU time, steadier on a busy machine.
#include <benchmark/benchmark.h>

#include "MatchBench.h"

namespace {

constexpr int kFrameLimit = 62 * 60;  // the record's countdown ends every match before this

void BM_KnifeAutoplayMatch4(benchmark::State& state) { matchbench::PlayMatches(state, "KnifesHit", kFrameLimit); }
BENCHMARK(BM_KnifeAutoplayMatch4)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

}  // namespace
