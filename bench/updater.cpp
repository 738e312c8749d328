// One dispatcher frame with 10,000 per-frame listeners and 1,000 pending delayed calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "framework/updater/Updater.h"

using org::quorvel::framework::ITick;
using org::quorvel::framework::Updater;

namespace {

// Measures Updater::Update alone under a fixed load: each Counter is a listener whose Tick does
// one increment that the optimizer must keep. Listeners are registered as raw pointers, so the
// vector owning them has to outlive their use by the updater.
struct Counter : ITick {
    int n = 0;
    void Tick() override { benchmark::DoNotOptimize(++n); }
};

void BM_UpdaterFrame(benchmark::State& state) {
    engine::Engine::Get().Reset();
    Updater* updater = engine::GameObject::Create("updater")->AddComponent<Updater>();
    std::vector<std::unique_ptr<Counter>> ticks;
    for (int i = 0; i < 10000; ++i) {
        ticks.push_back(std::make_unique<Counter>());
        updater->Add(ticks.back().get());
    }
    int fired = 0;
    // A delay of 1e9 s does not run out here, so the 1,000 calls stay pending and each Update
    // meets the same queue.
    for (int i = 0; i < 1000; ++i) updater->AddDelayedCall(1e9f, [&fired] { ++fired; }, i % 2 == 0);
    engine::Engine::Get().Frame(1.0f / 60);  // activates the listeners, sets the frame's deltas
    for (auto _ : state) updater->Update();
    state.counters["listeners"] = static_cast<double>(updater->tickCount());
    state.counters["pending"] = static_cast<double>(updater->delayedCallCount());
    engine::Engine::Get().Reset();
}
BENCHMARK(BM_UpdaterFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
