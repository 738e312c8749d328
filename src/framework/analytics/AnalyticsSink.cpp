#include "framework/analytics/AnalyticsSink.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "framework/log/Log.h"
#include "framework/services/save/ServiceSaveData.h"

namespace org::quorvel::framework::services {

namespace {

// Writes the buffer at the end of every frame.
class FrameFlush : public engine::EngineServer {
public:
    void OnFrameEnd() override { AnalyticsSink::Instance().Flush(); }
    int order() const override { return 1000; }
};

std::string UtcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

}  // namespace

AnalyticsSink& AnalyticsSink::Instance() {
    // Never destroyed: the frame loop keeps a pointer to its flusher until the process ends.
    static AnalyticsSink* sink = new AnalyticsSink();
    return *sink;
}

AnalyticsSink::AnalyticsSink() {
    static FrameFlush frameFlush;
    engine::Engine::Get().AddServer(&frameFlush);
    std::atexit([] { AnalyticsSink::Instance().Flush(); });
}

void AnalyticsSink::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>* parameters) {
    nlohmann::ordered_json line;
    line["name"] = name;
    if (parameters) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const auto& p : *parameters) {
            if (p.isNumber) params[p.name] = p.number;
            else params[p.name] = p.text;
        }
        line["params"] = std::move(params);
    }
    line["time"] = UtcNow();
    std::string path = ServiceSaveData::GetPath(FILENAME);
    if (path != _bufferPath) {
        Flush();
        _bufferPath = std::move(path);
    }
    _buffer += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    _buffer += '\n';
    if (_buffer.size() >= FLUSH_BYTES) Flush();
}

void AnalyticsSink::Flush() {
    if (_buffer.empty()) return;
    const std::string& path = _bufferPath;
    // The persistent data folder itself always exists in a running game; only the package
    // folder below it may still be missing.
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::path(path).parent_path().parent_path(), ec)) {
        _buffer.clear();
        return;
    }
    ServiceSaveData::CreateDirectoryRecursive(path, true);
    // The log must not grow without end on a small device: a full file becomes the one old copy.
    if (std::filesystem::file_size(path, ec) >= ROTATE_BYTES && !ec) std::filesystem::rename(path, path + ".1", ec);
    std::FILE* f = std::fopen(path.c_str(), "ab");
    bool ok = f && std::fwrite(_buffer.data(), 1, _buffer.size(), f) == _buffer.size();
    if (f) ok = (std::fclose(f) == 0) && ok;
    if (!ok && !_failureLogged) {
        _failureLogged = true;
        Log::E("AnalyticsSink.Flush", "cannot append to " + path + "; events are dropped");
    }
    if (ok) _failureLogged = false;
    _buffer.clear();
}

}  // namespace org::quorvel::framework::services
