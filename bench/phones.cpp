// Phones as controllers: how long a phone's message takes to reach its seat's control, and what
// four phones dragging their joysticks cost the game's thread.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "framework/assets/AssetPaths.h"
#include "framework/progress/ResourcesConfigData.h"
#include "framework/progress/UserDataController.h"
#include "framework/updater/Updater.h"
#include "party/GameplayPlayerData.h"
#include "party/controls/PhoneSeats.h"
#include "party/controls/UserControl.h"
#include "party/data/PlayersData.h"
#include "party/data/SeatColors.h"
#include "shared/party/SeatControls.h"

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;
namespace phones = org::quorvel::framework::phones;

namespace {

// The clock advances only while the calling thread runs, so sleeps and the sender thread's work
// stay out of it. Use the difference between two calls on one thread: 2 s and 500000000 ns read as
// 2.5.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A phone on a blocking WebSocket; its handshake and claim need the game's frames to run.
struct BenchPhone {
    net::io_context io;
    // The stream is built on io, so io has to be declared before it and destroyed after it.
    websocket::stream<beast::tcp_stream> ws{io};

    // The server's port is read here, so Scene::Build must have succeeded first. The blocking
    // calls sit on a helper thread while the caller keeps running frames; without that split each
    // side would wait for the other.
    bool Join(const std::string& seat, const std::function<void()>& frame) {
        std::atomic<bool> done{false};
        bool ok = false;
        std::thread t([&] {
            beast::error_code ec;
            beast::get_lowest_layer(ws).connect(
                tcp::endpoint(net::ip::make_address("127.0.0.1"), PhoneSeats::Instance()->Server().Port()), ec);
            // Each step runs only if the one before left ec clear, so the first failure is the one
            // that decides ok.
            if (!ec) ws.handshake("127.0.0.1", "/ws?code=BENCH234", ec);
            if (!ec) ws.write(net::buffer(R"({"t":"claim","seat":")" + seat + "\"}"), ec);
            ok = !ec;
            // Set after ok, and ok is read only after the join, so the plain bool needs no lock.
            done = true;
        });
        while (!done) frame();
        t.join();
        // A successful write only means the claim was sent. Up to 1000 more frames run until the
        // room reports the seat as playing, and the last check gives the result.
        return ok && [&] {
            for (int i = 0; i < 1000 && !PhoneSeats::Instance()->Server().Room().Playing(seat); ++i) frame();
            return PhoneSeats::Instance()->Server().Room().Playing(seat);
        }();
    }
    void Send(const std::string& text) {
        beast::error_code ec;
        ws.write(net::buffer(text), ec);
    }
    // The game's state messages pile up unread otherwise.
    void Drain() {
        // Without this the read below would block once the socket is empty; now it fails with an
        // error and returns 0, which ends the loop.
        beast::get_lowest_layer(ws).socket().non_blocking(true);
        beast::error_code ec;
        char sink[4096];
        // The bytes are thrown away beneath the WebSocket layer, so ws cannot be used to read
        // messages after a drain.
        while (beast::get_lowest_layer(ws).socket().read_some(net::buffer(sink), ec) > 0) {
        }
    }
};

// The four seat blocks of a mini-game scene, the first four paired with joysticks, and the phones on.
struct Scene {
    // UserDataController is given the addresses of config and seats, so the destructor resets it
    // before these members go away.
    ResourcesConfigData config;
    PlayersData seats;
    std::vector<UserControl*> blocks;

    // Rebuilds the engine's world from nothing, then starts the phone server. The result reports
    // only whether that server started.
    bool Build() {
        engine::Engine::Get().Reset();
        engine::GameObject::Create("Updater")->AddComponent<org::quorvel::framework::Updater>();
        for (int i = 0; i < 4; ++i) {
            PlayerData p;
            // The ids run from player1 to player4, the same strings the phones claim as seats.
            p.PlayerId = "player" + std::to_string(i + 1);
            p.Color = SEAT_COLORS[i];
            seats.Players.push_back(p);
        }
        UserDataController::ResetInstance();
        UserDataController::Instance().Init(nullptr, &seats, &config);
        engine::GameObject* root = content::party::SeatControlsTemplate().Instantiate();
        engine::Engine::Get().Frame(1.0f / 60);
        blocks = root->GetComponentsInChildren<UserControl>(true);
        MiniGameData game;
        for (UserControl* b : blocks) b->Init(UserControlType::JOYSTICK, std::make_shared<GameplayPlayerData>(game), game);
        phones::PhoneServerConfig c;
        c.bindAddress = "127.0.0.1";
        c.pageFolder = org::quorvel::framework::AssetPath("phones");
        // Must equal the code in the path BenchPhone::Join uses for its handshake.
        c.pairingCode = "BENCH234";
        std::string error;
        return PhoneSeats::Start(c, error);
    }
    ~Scene() {
        PhoneSeats::Stop();
        engine::Engine::Get().Reset();
        UserDataController::ResetInstance();
    }
    static void Frame() { engine::Engine::Get().Frame(1.0f / 60); }
};

// From the phone's message being on the game's socket to the seat block raising the direction,
// and how many frames lie between the frame that read it and the one whose block saw it.
void BM_PhoneMessageToSeatControl(benchmark::State& state) {
    // Declared before the phone, so the phone's socket is closed before the scene stops the
    // server.
    Scene scene;
    BenchPhone phone;
    if (!scene.Build() || !phone.Join("player1", Scene::Frame)) {
        state.SkipWithError("no phone server on 127.0.0.1");
        return;
    }
    Clock::time_point seenAt;
    int seenFrame = -1, readFrame = -1;
    // The time is taken inside the callback, so whatever the frame does after the seat has reacted
    // is not counted.
    scene.blocks[0]->OnChangeDirection.Add([&](engine::Vector2) {
        seenAt = Clock::now();
        seenFrame = engine::Time::frameCount();
    });
    PhoneSeats::Instance()->Server().OnInput = [&](const std::string&, const phones::PhoneInput&) {
        readFrame = engine::Time::frameCount();
    };
    double framesLate = 0, samples = 0;
    std::vector<double> latencies;
    bool right = false;
    for (auto _ : state) {
        // A phone's pace: a move every 1/120 s, inside the server's rate limit.
        std::this_thread::sleep_for(std::chrono::microseconds(8333));
        // Alternating between x = 1 and x = -1 makes every message a change of direction, which is
        // the event being waited for.
        right = !right;
        seenFrame = -1;
        const Clock::time_point sent = Clock::now();
        phone.Send(right ? R"({"t":"in","x":1,"y":0,"p":false})" : R"({"t":"in","x":-1,"y":0,"p":false})");
        // Frames run back to back instead of at 60 Hz, so the latency is not rounded up to a
        // frame's length. The limit of 10000 ends the wait if a message is lost.
        for (int i = 0; i < 10000 && seenFrame < 0; ++i) Scene::Frame();
        if (seenFrame < 0) {
            state.SkipWithError("the seat never saw the phone");
            break;
        }
        const double seconds = std::chrono::duration<double>(seenAt - sent).count();
        // With manual time only the span from sending to seeing counts; the pacing sleep and the
        // drain do not.
        state.SetIterationTime(seconds);
        latencies.push_back(seconds);
        // A message read in frame 40 and seen by the block in frame 41 adds 1; both in the same
        // frame add 0.
        framesLate += seenFrame - readFrame;
        ++samples;
        if (static_cast<int>(samples) % 64 == 0) phone.Drain();
    }
    state.counters["frames_after_read"] = samples > 0 ? framesLate / samples : -1;
    if (!latencies.empty()) {
        // Only the middle element has to be in its sorted place: with 120 samples that is index
        // 60, the 61st smallest.
        std::nth_element(latencies.begin(), latencies.begin() + latencies.size() / 2, latencies.end());
        state.counters["median_us"] = latencies[latencies.size() / 2] * 1e6;
    }
}
// The iteration count is fixed because the sleeps do not show in the manual time, from which the
// library would otherwise choose a count.
BENCHMARK(BM_PhoneMessageToSeatControl)
    ->UseManualTime()
    ->Iterations(120)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// Four phones sending 120 joystick moves a second each for one second of 60 Hz frames: the share
// of one core the game's thread spends in the frame's phone work (polling, reading, seats).
void BM_FourPhonesAt120PerSecond(benchmark::State& state) {
    Scene scene;
    std::vector<std::unique_ptr<BenchPhone>> phonesList;
    if (!scene.Build()) {
        state.SkipWithError("no phone server on 127.0.0.1");
        return;
    }
    for (int i = 0; i < 4; ++i) {
        phonesList.push_back(std::make_unique<BenchPhone>());
        if (!phonesList.back()->Join("player" + std::to_string(i + 1), Scene::Frame)) {
            state.SkipWithError("a phone could not join");
            return;
        }
    }
    PhoneSeats* server = PhoneSeats::Instance();
    int inputsBefore = 0;
    for (auto _ : state) {
        inputsBefore = server->Server().Stats().inputs;
        std::atomic<bool> stop{false};
        std::thread senders([&] {
            const Clock::time_point start = Clock::now();
            for (int tick = 0; !stop; ++tick) {
                // Sweeps x from -1 to 0.99 and starts over: tick 0 gives -1, tick 150 gives 0.5,
                // tick 200 gives -1 again.
                const float x = static_cast<float>((tick % 200) - 100) / 100.0f;
                for (auto& p : phonesList) p->Send(phones::PhoneInputText({x, -x, false}));
                if (tick % 30 == 0)
                    for (auto& p : phonesList) p->Drain();
                // Deadlines are counted from the start, so one late tick does not push back those
                // after it.
                std::this_thread::sleep_until(start + std::chrono::microseconds(8333) * (tick + 1));
            }
        });
        double cpu = 0.0;
        const Clock::time_point start = Clock::now();
        for (int frame = 0; frame < 60; ++frame) {
            const double before = ThreadCpuSeconds();
            // The server's two frame hooks are called directly, without Engine::Frame, so the rest
            // of the game stays out of the CPU figure.
            server->OnFrameStart();
            server->OnFrameEnd();
            cpu += ThreadCpuSeconds() - before;
            std::this_thread::sleep_until(start + std::chrono::microseconds(16667) * (frame + 1));
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        // The wall time is already taken, so waiting for the sender thread is not part of it. The
        // flag has to be set before the join or the loop there would not end.
        stop = true;
        senders.join();
        state.SetIterationTime(wall);
        // 0.02 s of CPU over a wall time of 1 s reads as 2 percent.
        state.counters["core_percent"] = 100.0 * cpu / wall;
        state.counters["inputs_per_s"] = (server->Server().Stats().inputs - inputsBefore) / wall;
    }
}
BENCHMARK(BM_FourPhonesAt120PerSecond)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace
