// Cannons benchmarks, without drawing:
// - CannonsFrame: one whole frame (rules, physics, animation, UI) of a four-player match at wave
//   8 and later, the figures walking about under autoplay. The players are kept out of the balls' way by a
//   layer, so the wave count keeps growing with all four on the floor.
// - CannonsAutoplayMatch: whole four-player autoplay matches (every seat on the cannons brain)
//   from the start to the end; reports how many times faster than real time they run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "MatchBench.h"
#include "engine/core/GameObject.h"
#include "minigames/cannons/CannonsMiniGame.h"
#include "minigames/cannons/CannonsSpawner.h"
#include "party/Player.h"

using namespace engine;
using MiniGame::Cannons::CannonsMiniGame;
using MiniGame::Cannons::CannonsSpawner;

namespace {

struct Match {
    CannonsMiniGame* game = nullptr;
    CannonsSpawner* spawner = nullptr;
};

Match StartMatch(int players, bool timer, unsigned seed) {
    Match m;
    auto* game = matchbench::StartMatch("Cannons", seed, players, [timer](MiniGameData& record) {
        if (!timer) std::erase(record.ElementsForUI, GameEndChecker::TIMER);
    });
    m.game = dynamic_cast<CannonsMiniGame*>(game);
    m.spawner = game ? game->GetComponentInChildren<CannonsSpawner>(true) : nullptr;
    return m;
}

void CannonsFrame(benchmark::State& state) {
    Match m = StartMatch(4, false, 42);
    // The balls pass through the players: all four stay on the floor however long it runs.
    constexpr int kPlayersLayer = 10;
    Physics::IgnoreLayerCollision(kPlayersLayer, 0);
    for (int i = 1; i <= 4; ++i)
        if (Player* p = m.game->GetPlayer("player" + std::to_string(i))) p->gameObject()->setLayer(kPlayersLayer);
    while (m.spawner->Wave() < 8 || Time::time() < 0.5f + 4.0f * 7 + 1.2f) {
        Engine::Get().Frame(matchbench::kDt);
    }
    for (auto _ : state) {
        Engine::Get().Frame(matchbench::kDt);
    }
    state.counters["wave"] = m.spawner->Wave();
    state.counters["alive"] = static_cast<double>(m.game->GetEndGameChecker()->LivedPlayers().size());
    Engine::Get().Reset();
}
BENCHMARK(CannonsFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void CannonsAutoplayMatch(benchmark::State& state) {
    unsigned seed = 1;
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        Match m = StartMatch(4, true, seed++);
        const auto t0 = std::chrono::steady_clock::now();
        gameSeconds += matchbench::PlayToEnd(m.game, 70 * 60);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        Engine::Get().Reset();
    }
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(CannonsAutoplayMatch)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
