// Saving and loading the player record ("User.dat" with 40 resources), on disk and in memory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "engine/core/Application.h"
#include "framework/progress/UserData.h"
#include "framework/services/save/ServiceSaveData.h"

namespace nrbf = org::quorvel::framework::services::nrbf;
using org::quorvel::framework::services::BinaryRecord;
using org::quorvel::framework::services::ServiceSaveData;

namespace {

UserData Record() {
    UserData u;
    for (int k = 0; k < 40; ++k) u.Resources.push_back({"resource_" + std::to_string(k), k * 37});
    return u;
}

// A private storage folder for the run. By default in memory (/dev/shm) so the figures are the
// game's own work; on a disk every save waits for the file and then its folder to be flushed
// (the price of a replace that survives a power cut), measured separately as the OnDisk cases.
// CP_BENCH_DIR chooses another place.
std::filesystem::path BaseFolder(bool onDisk) {
    if (const char* dir = std::getenv("CP_BENCH_DIR")) return dir;
    if (!onDisk && std::filesystem::is_directory("/dev/shm")) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

struct Folder {
    explicit Folder(bool onDisk = false) {
        path = BaseFolder(onDisk) / ("cp_bench_storage_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        engine::Application::setPersistentDataPath(path.string());
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

void BM_SaveUserData(benchmark::State& state) {
    Folder folder;
    UserData u = Record();
    for (auto _ : state) benchmark::DoNotOptimize(ServiceSaveData::Save(u, "User.dat"));
}

void BM_SaveUserDataOnDisk(benchmark::State& state) {
    Folder folder(true);
    UserData u = Record();
    for (auto _ : state) benchmark::DoNotOptimize(ServiceSaveData::Save(u, "User.dat"));
}

void LoadUserData(benchmark::State& state, bool onDisk) {
    Folder folder(onDisk);
    ServiceSaveData::Save(Record(), "User.dat");
    for (auto _ : state) {
        auto u = ServiceSaveData::Load<UserData>("User.dat");
        if (!u || u->Resources.size() != 40) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(u);
    }
}

void BM_LoadUserData(benchmark::State& state) { LoadUserData(state, false); }
void BM_LoadUserDataOnDisk(benchmark::State& state) { LoadUserData(state, true); }

void BM_EncodeUserData(benchmark::State& state) {
    UserData u = Record();
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        nrbf::Document doc;
        doc.root = BinaryRecord<UserData>::Write(doc, u);
        nrbf::WriteTo(doc, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}

void BM_DecodeUserData(benchmark::State& state) {
    nrbf::Document source;
    source.root = BinaryRecord<UserData>::Write(source, Record());
    std::vector<std::uint8_t> bytes = nrbf::Write(source);
    for (auto _ : state) {
        nrbf::Document doc;
        std::string error;
        UserData u;
        if (!nrbf::Read(bytes, doc, error) || !BinaryRecord<UserData>::Read(doc.root, u)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(u.Resources.data());
    }
}

}  // namespace

BENCHMARK(BM_SaveUserData)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveUserDataOnDisk)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadUserData)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadUserDataOnDisk)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_EncodeUserData)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_DecodeUserData)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
