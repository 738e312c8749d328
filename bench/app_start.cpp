// The executable as a player meets it: process start to the first frame on screen, and resident
// memory once the main menu is up, and the boot's wait for remote configuration. Each iteration
// starts a fresh process.
#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string Binary() { return std::string(CP_BINARY_DIR) + "/cornerparty"; }

fs::path DataDir() {
    static const fs::path dir = fs::temp_directory_path() / ("cp_bench_app_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

struct Child {
    pid_t pid = -1;
    int out = -1;  // read end of its standard output
};

Child Spawn(std::vector<std::string> args) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    args.insert(args.begin(), Binary());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Child c;
    if (posix_spawn(&c.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    c.out = pipeFds[0];
    return c;
}

// Reads the child's output until a line starting with mark arrives (true) or the output ends.
bool WaitForLine(int fd, const std::string& mark) {
    std::string buf;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof(chunk));
        if (n <= 0) return false;
        buf.append(chunk, static_cast<std::size_t>(n));
        std::size_t start = 0;
        for (std::size_t nl; (nl = buf.find('\n', start)) != std::string::npos; start = nl + 1)
            if (buf.compare(start, mark.size(), mark) == 0) return true;
        buf.erase(0, start);
    }
}

// Reads the child's output until every mark has started a line; returns, for each, the seconds
// from t0 to the moment its line was read (negative: the output ended first).
std::vector<double> TimeLines(int fd, const std::vector<std::string>& marks, std::chrono::steady_clock::time_point t0) {
    std::vector<double> at(marks.size(), -1.0);
    std::size_t left = marks.size();
    std::string buf;
    char chunk[4096];
    while (left > 0) {
        const ssize_t n = ::read(fd, chunk, sizeof(chunk));
        if (n <= 0) break;
        const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        buf.append(chunk, static_cast<std::size_t>(n));
        std::size_t start = 0;
        for (std::size_t nl; (nl = buf.find('\n', start)) != std::string::npos; start = nl + 1)
            for (std::size_t m = 0; m < marks.size(); ++m)
                if (at[m] < 0 && buf.compare(start, marks[m].size(), marks[m]) == 0) {
                    at[m] = now;
                    --left;
                }
        buf.erase(0, start);
    }
    return at;
}

// A server that takes connections and never says a word: the kernel completes the handshake into
// the backlog and nobody ever accepts. Returns its URL; the socket stays open for the process.
std::string SilentServer() {
    static std::string url = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd, 64) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return std::string();
        return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/config.json";
    }();
    return url;
}

// The child's resident set now, in bytes (0 when unknown).
long ResidentNow(pid_t pid) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof(line), f))
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb * 1024L;
}

// Reads the child's output to its end.
void Drain(Child& c) {
    if (c.out >= 0) {
        char sink[4096];
        while (::read(c.out, sink, sizeof(sink)) > 0) {
        }
        ::close(c.out);
    }
    c.out = -1;
}

// Waits for the child; returns its peak resident set in bytes (0 when it failed).
long Reap(Child& c) {
    Drain(c);
    int status = 0;
    rusage usage{};
    if (c.pid < 0 || ::wait4(c.pid, &status, 0, &usage) < 0) return 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
    return usage.ru_maxrss * 1024L;
}

// Waits for a child told to stop: true when it ended through its own shutdown.
bool Stopped(Child& c) {
    Drain(c);
    int status = 0;
    if (c.pid < 0 || ::waitpid(c.pid, &status, 0) < 0) return false;
    return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 128 + SIGTERM);
}

void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Child c = Spawn({"--headless", "--frames", "1", "--mark-first-frame", "--data-dir", DataDir().string()});
        const bool marked = c.pid > 0 && WaitForLine(c.out, "first-frame");
        const auto t1 = std::chrono::steady_clock::now();
        if (!marked || Reap(c) == 0) {
            state.SkipWithError("the executable did not draw a first frame");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

// Process start to the boot's answer from remote configuration (advertising starts then) and to
// the main menu, paced in real time as a player's run is (a window, drawn offscreen): without a
// server (0), and with one that never answers (1), where the boot gives up after its one second.
// The main menu waits for the splash, not for the answer. Time is the later of the two moments.
void BM_BootToMainMenu(benchmark::State& state) {
    const bool silent = state.range(0) == 1;
    const std::string url = silent ? SilentServer() : std::string();
    if (silent && url.empty()) {
        state.SkipWithError("no socket for the silent server");
        return;
    }
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Child c = Spawn({"--frames", "1200", "--size", "640x360", "--remote-config", url, "--data-dir", DataDir().string()});
        const std::vector<double> at =
            c.pid > 0 ? TimeLines(c.out, {"AppStart: remote configuration answered", "end show MainMenu"}, t0)
                      : std::vector<double>{-1.0, -1.0};
        const auto stop = std::chrono::steady_clock::now();
        if (c.pid > 0) ::kill(c.pid, SIGTERM);
        const bool stopped = Stopped(c);
        // Quitting must not wait for the silent server either.
        state.counters["quit_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stop).count();
        if (!stopped || at[0] < 0 || at[1] < 0) {
            state.SkipWithError("the executable did not reach the main menu with advertising started");
            break;
        }
        state.counters["answered_ms"] = at[0] * 1000.0;
        state.counters["menu_ms"] = at[1] * 1000.0;
        state.SetIterationTime(std::max(at[0], at[1]));
    }
}
BENCHMARK(BM_BootToMainMenu)->Arg(0)->Arg(1)->ArgName("silent_server")->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(5);

// The splash plays, the loader brings up "Main" (about 2.8 s of game time) and the menu stays up
// for a few seconds more, drawn offscreen. The resident set is read while the menu is on screen
// (right after the script's screenshot of it); the peak over the whole run is shown beside it.
void BM_ResidentMemoryAtMainMenu(benchmark::State& state) {
    long peak = 0, atMenu = 0;
    for (auto _ : state) {
        // A script that takes a screenshot keeps the headless run drawing, as a player's screen would.
        const fs::path script = DataDir() / "menu.txt";
        std::FILE* f = std::fopen(script.c_str(), "w");
        if (f) {
            std::fprintf(f, "wait 5\nscreenshot %s\nwait 1\n", (DataDir() / "menu.png").c_str());
            std::fclose(f);
        }
        Child c = Spawn({"--script", script.string(), "--data-dir", DataDir().string()});
        if (c.pid > 0 && WaitForLine(c.out, "ScriptRunner: screenshot")) atMenu = ResidentNow(c.pid);
        peak = Reap(c);
        if (peak == 0) {
            state.SkipWithError("the executable failed");
            break;
        }
    }
    state.counters["rss_at_menu_MB"] = static_cast<double>(atMenu) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ResidentMemoryAtMainMenu)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace
