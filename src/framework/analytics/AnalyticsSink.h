#pragma once
// The analytics service: every event becomes one JSON line (name, parameters, time) appended to
// "analytics.jsonl" in the storage folder. Lines are buffered and written at the end of each frame
// or when the buffer grows, so logging an event never waits on the disk.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace org::quorvel::framework::services {

struct AnalyticsParameter {
    std::string name;
    bool isNumber = false;
    std::int64_t number = 0;
    std::string text;
};

class AnalyticsSink {
public:
    static constexpr std::string_view FILENAME = "analytics.jsonl";
    static constexpr std::size_t FLUSH_BYTES = 64 * 1024;
    // A file that has reached this size is renamed to "analytics.jsonl.1" (replacing the older
    // copy) before more lines go in, so the log takes at most about twice this much space.
    static constexpr std::uintmax_t ROTATE_BYTES = 4 * 1024 * 1024;

    static AnalyticsSink& Instance();

    // parameters null: the event has no parameter list.
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>* parameters);
    // Appends the buffered lines to the file of the storage folder they were logged under; a
    // failed write drops them (logged once). Lines of a storage folder that no longer exists
    // are dropped, so a run that switched folders never recreates an old one.
    void Flush();
    std::size_t PendingBytes() const { return _buffer.size(); }

private:
    AnalyticsSink();
    std::string _buffer;
    std::string _bufferPath;  // the file the buffered lines belong to
    bool _failureLogged = false;
};

}  // namespace org::quorvel::framework::services
