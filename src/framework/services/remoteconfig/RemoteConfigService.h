#pragma once
// What the game asks of a remote configuration service: a dependency check, defaults, a fetch, the
// last fetch's facts, activation and typed reads. Every operation answers later, on the main thread
// (the owner calls Poll once a frame), never inside the call that started it.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace org::quorvel::framework::services {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

// How an asynchronous operation ended.
enum class TaskEnd { Canceled, Faulted, Completed };

enum class FetchStatus { None, Success, Failure, Pending };
enum class FetchFailureReason { Unknown, Error, Throttled };

struct ConfigInfo {
    FetchStatus LastFetchStatus = FetchStatus::None;
    FetchFailureReason LastFetchFailureReason = FetchFailureReason::Unknown;
    std::int64_t ThrottledEndTime = 0;  // UTC seconds
    std::int64_t FetchTime = 0;         // UTC seconds of the last successful fetch; 0: never
};

// A configuration value: a whole number or a switch.
using ConfigValue = std::variant<std::int64_t, bool>;
using ConfigValues = std::map<std::string, ConfigValue>;

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;

    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    // Afterwards a key the server does not set reads as its default.
    virtual void SetDefaults(ConfigValues defaults, std::function<void()> done) = 0;
    // Asks the server again unless the last good answer is younger than cacheExpirationSeconds.
    virtual void Fetch(std::int64_t cacheExpirationSeconds, std::function<void(TaskEnd)> done) = 0;
    virtual ConfigInfo Info() const = 0;
    // The fetched values become the ones read.
    virtual void Activate(std::function<void()> done) = 0;

    virtual std::int64_t GetLong(const std::string& key) const = 0;
    virtual bool GetBool(const std::string& key) const = 0;

    // Runs the answers that are due; called once a frame.
    virtual void Poll() = 0;
};

}  // namespace org::quorvel::framework::services
