// The content loader: serving images already cached, and what a frame costs the main thread while
// the worker downloads 20 files from a local server.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/core/Application.h"
#include "engine/render/ImageData.h"
#include "framework/services/loader/ServiceLoader.h"
#include "framework/updater/Updater.h"
#include "services/LocalServer.h"

using org::quorvel::framework::Updater;
using org::quorvel::framework::services::LoaderTable;
using org::quorvel::framework::services::ServiceLoader;

namespace {

// A loader on an otherwise empty engine and the local server it downloads from. The destructor's
// body resets the engine before the members are destroyed, so the server outlives that reset. The
// loader pointer is not owned here: it belongs to the "AppStart" object.
struct World {
    services_test::LocalServer server;
    ServiceLoader* loader = nullptr;
    std::filesystem::path dir;
    std::string png;
    // 2 << 20 is 2,097,152 bytes, so a batch of 20 files moves 40 MiB.
    std::string big = std::string(2 << 20, 'z');

    World() {
        engine::Debug::setQuiet(true);
        dir = std::filesystem::temp_directory_path() / "cp_bench_loader";
        // The folder name is the same in every run, so files left by an earlier one are cleared
        // first.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Application::setPersistentDataPath(dir.string());
        engine::Engine::Get().Reset();
        auto* boot = engine::GameObject::Create("AppStart");
        boot->AddComponent<Updater>();
        loader = boot->AddComponent<ServiceLoader>();
        const auto bytes = engine::ImageData(64, 64, engine::Color32(255, 128, 0, 255)).EncodePNG();
        png.assign(bytes.begin(), bytes.end());
        // The number in the path only makes URLs distinct; every one of them returns the same
        // bytes.
        server.server.Get(R"(/img/(\d+).png)", [this](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
        server.server.Get(R"(/file/(\d+))", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(big, "application/octet-stream");
        });
    }
    ~World() {
        engine::Engine::Get().Reset();
        std::filesystem::remove_all(dir);
        engine::Debug::setQuiet(false);
    }
    static void Frame() { engine::Engine::Get().Frame(1.0f / 60.0f); }
};

// The first hundred requests fill the cache untimed, then the same hundred URLs are asked for
// again. No frame is stepped in the timed loop, so it measures the LoadImage calls alone, 100 per
// iteration.
void BM_HundredCachedImageRequests(benchmark::State& state) {
    World w;
    int done = 0;
    for (int i = 0; i < 100; ++i)
        w.loader->LoadImage(w.server.Url("/img/" + std::to_string(i) + ".png"), {}, [&](auto&&...) { ++done; });
    // Frames are stepped until all 100 callbacks have run; the short sleep leaves the processor to
    // the download between them.
    while (done < 100) {
        World::Frame();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            w.loader->LoadImage(w.server.Url("/img/" + std::to_string(i) + ".png"), {}, [&](auto&&...) { ++done; });
    }
    benchmark::DoNotOptimize(done);
}
BENCHMARK(BM_HundredCachedImageRequests)->Unit(benchmark::kMicrosecond);

// Frame time on the main thread with nothing to load, and with 20 files of 2 MB downloading; the
// difference is what the loader costs a frame.
void BM_FrameWhileDownloading(benchmark::State& state) {
    World w;
    const bool downloading = state.range(0) != 0;
    int round = 0, done = 0;
    // Numbers go on from batch to batch: round 0 asks for files 0 to 19, round 1 for 20 to 39. No
    // URL repeats, so no batch can be served from an earlier one.
    auto start = [&] {
        for (int i = 0; i < 20; ++i)
            w.loader->LoadFile(w.server.Url("/file/" + std::to_string(round * 20 + i)), [&](auto&&...) { ++done; }, false, false);
        ++round;
    };
    if (downloading) start();
    for (auto _ : state) {
        World::Frame();
        state.PauseTiming();
        // A new batch starts once all earlier ones are answered: after the first, round is 1 and
        // the threshold 20, then 40. Queuing happens with the clock paused, so only the frame
        // itself is timed.
        if (downloading && done >= 20 * round) start();
        state.ResumeTiming();
    }
    state.counters["files"] = done;
}
BENCHMARK(BM_FrameWhileDownloading)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace
