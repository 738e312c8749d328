// Drawing a four-player cannons match as the player sees it: the game booted headless at 1280x720,
// the match started from the menu with its in-game menus and corner blocks, played by autoplay to
// a few seconds past the countdown. Each iteration advances the match by one step untimed (the
// figures run, cannons turn and fire), then draws that frame and finishes it on the GPU.
// MatchFrame times the whole step (rules, physics, animation, UI, drawing).
// Counters: draws and shadowDraws per frame, tris and shadowTris their triangles, pieces the
// camera drew around the opaque corner blocks, scenery the items the kept scenery picture stood
// in for, sceneryDrawn the share of frames that drew it again, mainMs the main thread's CPU per
// frame, playing the share of frames the match was still running, medianMs the median frame's
// wall time (the time column is the mean, which the frames that draw the scenery again raise).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameCommands.h"
#include "app/Platform.h"
#include "engine/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/Light.h"
#include "engine/render/RenderServer.h"
#include "engine/ui/Canvas.h"
#include "party/BaseMiniGame.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Match {
    cornerparty::Platform platform;
    cornerparty::MatchLauncher launcher;
    bool ok = false;

    Match() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        const auto dir = std::filesystem::temp_directory_path() / ("cp_bench_render_match_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        cornerparty::Options o;
        o.headless = true;
        o.autoplay = true;
        o.dataDir = (dir / "data").string();
        o.width = 1280;
        o.height = 720;
        o.markFirstFrame = true;  // draws headless
        Random::InitState(7);
        std::string error;
        if (!launcher.Prepare("Cannons", 4, false, error) || !platform.Start(o) || !Window::hasGL()) return;
        RenderServer* rs = RenderServer::Get();
        rs->setDrawOnRequest(true);  // no need to draw the way there
        float playing = 0;
        for (int f = 0; f < 60 * 60 && playing < 6.0f; ++f) {
            Engine::Get().Frame(kDt);
            launcher.Step();
            if (BaseMiniGame* g = BaseMiniGame::Instance(); g && g->IsStart()) playing += kDt;
        }
        rs->setDrawOnRequest(false);
        ok = playing >= 6.0f;
    }
    ~Match() { platform.Stop(); }

    // One step of the match without drawing it; false once the match is over.
    bool Advance() {
        BaseMiniGame* g = BaseMiniGame::Instance();
        if (!g || !g->IsStart()) return false;
        RenderServer* rs = RenderServer::Get();
        const bool was = rs->drawOnRequest();
        rs->setDrawOnRequest(true);
        Engine::Get().Frame(kDt);
        launcher.Step();
        rs->setDrawOnRequest(was);
        return true;
    }
};

// CPU seconds of the calling thread: the main thread's share of a frame is what the software
// renderer's workers wait on (vertex shading and binning), the serial floor of its wall time.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Match& TheMatch() {
    static Match m;
    return m;
}

void Report(benchmark::State& state, RenderServer* rs) {
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = rs->stats().drawCalls;
    state.counters["shadowDraws"] = rs->stats().shadowDrawCalls;
    state.counters["cameras"] = rs->stats().cameras;
    state.counters["pieces"] = rs->stats().pieces;
    state.counters["tris"] = rs->stats().triangles;
    state.counters["shadowTris"] = rs->stats().shadowTriangles;
    state.counters["scenery"] = rs->stats().sceneryItems;
    state.counters["reshaded"] = rs->stats().reshadedRects;
}

// What the frame is drawn with: 0 everything, 1 without shadows, 2 without the UI, 3 neither.
void Leave(int without, std::vector<std::pair<Light*, LightShadows>>& unlit, std::vector<GameObject*>& hidden) {
    if (without & 1)
        for (Light* l : Light::all())
            if (l->shadows != LightShadows::None) {
                unlit.emplace_back(l, l->shadows);
                l->shadows = LightShadows::None;
            }
    if (without & 2)
        for (ui::Canvas* c : ui::Canvas::RootCanvases())
            if (c->gameObject()->activeSelf()) hidden.push_back(c->gameObject());
    for (GameObject* go : hidden) go->SetActive(false);
}

void BM_MatchRender(benchmark::State& state) {
    if (!TheMatch().ok) {
        state.SkipWithError("no GL context, or the match did not start");
        return;
    }
    RenderServer* rs = RenderServer::Get();
    rs->setMsaaSamples(static_cast<int>(state.range(0)));
    rs->setKeepScenery(state.range(2) != 0);
    std::vector<std::pair<Light*, LightShadows>> unlit;
    std::vector<GameObject*> hidden;
    Leave(static_cast<int>(state.range(1)), unlit, hidden);
    rs->RenderFrame();
    glFinish();
    double mainSeconds = 0;
    int playing = 0, redrawn = 0;
    std::vector<double> frames;  // wall milliseconds of each frame
    frames.reserve(4096);
    for (auto _ : state) {
        state.PauseTiming();
        playing += TheMatch().Advance();
        state.ResumeTiming();
        const double t0 = ThreadSeconds();
        const auto w0 = std::chrono::steady_clock::now();
        rs->RenderFrame();
        glFinish();  // llvmpipe works on its own threads; count the finished frame
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count());
        mainSeconds += ThreadSeconds() - t0;
        redrawn += rs->stats().sceneryDrawn;
    }
    if (!frames.empty()) {
        std::nth_element(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(frames.size() / 2), frames.end());
        state.counters["medianMs"] = frames[frames.size() / 2];
    }
    const double n = static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    state.counters["mainMs"] = mainSeconds * 1e3 / n;
    state.counters["playing"] = playing / n;
    state.counters["sceneryDrawn"] = redrawn / n;
    // CP_BENCH_PNG=file.png keeps the measured frame, to look at what was timed.
    if (const char* png = std::getenv("CP_BENCH_PNG"); png && state.range(0) == 4 && state.range(1) == 0 && state.range(2) == 1)
        rs->CaptureScreen().SavePNG(png);
    Report(state, rs);
    rs->setKeepScenery(true);
    for (auto& [l, shadows] : unlit) l->shadows = shadows;
    for (GameObject* go : hidden) go->SetActive(true);
}
// The CPU column is the whole process's: the software renderer's threads' work per frame, which
// a busy machine does not inflate the way it does the wall time.
BENCHMARK(BM_MatchRender)->ArgsProduct({{1, 4}, {0}, {1}})->ArgNames({"msaa", "without", "keep"})->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->MeasureProcessCPUTime();
// Where the time goes: the same frame without shadows, without the UI, without either, and
// drawn whole every frame instead of over the kept scenery.
BENCHMARK(BM_MatchRender)->ArgsProduct({{4}, {1, 2, 3}, {1}})->ArgNames({"msaa", "without", "keep"})->Unit(benchmark::kMillisecond)
    ->Repetitions(3)->ReportAggregatesOnly(true)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_MatchRender)->ArgsProduct({{4}, {0}, {0}})->ArgNames({"msaa", "without", "keep"})->Unit(benchmark::kMillisecond)
    ->Repetitions(3)->ReportAggregatesOnly(true)->UseRealTime()->MeasureProcessCPUTime();

void BM_MatchFrame(benchmark::State& state) {
    Match& m = TheMatch();
    if (!m.ok) {
        state.SkipWithError("no GL context, or the match did not start");
        return;
    }
    RenderServer* rs = RenderServer::Get();
    rs->setMsaaSamples(4);
    for (auto _ : state) {
        Engine::Get().Frame(kDt);
        m.launcher.Step();
        glFinish();
    }
    Report(state, rs);
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
