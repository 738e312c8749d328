/*
 * Carries configuration values from a server's answer to typed reads. An accepted answer lands in
 * _fetched and in the cache, Activate copies _fetched to _active, and reads look in _active before
 * _defaults. Completion callbacks are queued by Later or reached through the fetcher, and Poll
 * drives both, so it must keep being called. CheckAndFixDependencies comes first because it loads
 * the cache; SetDefaults comes before Fetch because the defaults decide which keys of an answer
 * are read and as which type.
 */
#include "framework/services/remoteconfig/HttpRemoteConfig.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <span>

#include "framework/log/Log.h"
#include "framework/services/save/ServiceSaveData.h"
#include "framework/time/WallClock.h"

namespace org::quorvel::framework::services {

namespace {
std::int64_t Now() { return WallClock::Now().utcSeconds; }

bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

// A plain path reads as the file it names.
std::string AsUrl(const std::string& url) {
    // Empty stays empty, so the dependency check can report it as missing; anything with a scheme
    // passes unchanged and is judged there.
    if (url.empty() || url.find("://") != std::string::npos) return url;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(url, ec);
    return net::HttpFetcher::FileUrl(ec ? url : absolute.string());
}

// Only a plain count of seconds is used: "120" gives 120 and "100000" is cut to 86400. "0", "120s"
// or the date form that HTTP also allows gives the default of 60.
std::int64_t RetryAfterSeconds(const net::FetchResult& result) {
    const auto it = result.headers.find("retry-after");
    if (it == result.headers.end()) return HttpRemoteConfig::DEFAULT_THROTTLE_SECONDS;
    std::int64_t seconds = 0;
    const std::string& v = it->second;
    const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
    if (ec != std::errc() || p != v.data() + v.size() || seconds < 1) return HttpRemoteConfig::DEFAULT_THROTTLE_SECONDS;
    return std::min(seconds, HttpRemoteConfig::MAX_THROTTLE_SECONDS);
}
}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a number outside the enum; without a default label, compilers can warn when
    // an enumerator is left out above.
    return "UnavailableOther";
}

HttpRemoteConfig::HttpRemoteConfig(std::string url, net::FetchLimits limits) : _url(AsUrl(url)), _limits(limits) {}

HttpRemoteConfig::~HttpRemoteConfig() = default;

void HttpRemoteConfig::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    DependencyStatus status = DependencyStatus::Available;
    if (_url.empty()) status = DependencyStatus::UnavailableMissing;
    else if (!StartsWith(_url, "http://") && !StartsWith(_url, "https://") && !StartsWith(_url, "file://"))
        status = DependencyStatus::UnavailableInvalid;
    // With a missing or invalid address the cache stays unread, so reads have just the defaults to
    // go by.
    if (status == DependencyStatus::Available) LoadCache();
    Later([done = std::move(done), status] {
        if (done) done(status);
    });
}

void HttpRemoteConfig::LoadCache() {
    const std::string path = ServiceSaveData::GetPath(CACHE_FILE);
    const std::optional<std::string> text = ServiceSaveData::ReadFileText(path);
    if (!text) return;
    std::string error;
    if (!ReadConfigCache(*text, _cache, error)) {
        ServiceSaveData::SetAside(path, "RCF: Cache refused", error);
        _cache = {};
        return;
    }
    // A period past what any server may ask for (a clock set back, a file edited by hand) would
    // keep the service quiet for good.
    _cache.throttledUntil = std::min(_cache.throttledUntil, Now() + MAX_THROTTLE_SECONDS);
    // The last good answer is what reads give until a new one is activated.
    _active = _cache.values;
    _info.FetchTime = _cache.fetchTime;
}

void HttpRemoteConfig::SaveCache() {
    const std::string path = ServiceSaveData::GetPath(CACHE_FILE);
    ServiceSaveData::CreateDirectoryRecursive(path, true);
    const std::string text = WriteConfigCache(_cache);
    ServiceSaveData::WriteFileAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void HttpRemoteConfig::SetDefaults(ConfigValues defaults, std::function<void()> done) {
    _defaults = std::move(defaults);
    Later([done = std::move(done)] {
        if (done) done();
    });
}

void HttpRemoteConfig::Fetch(std::int64_t cacheExpirationSeconds, std::function<void(TaskEnd)> done) {
    // A second fetch is turned away without disturbing the first, whose own callback still runs
    // when its answer comes.
    if (_inFlight) {
        _info.LastFetchStatus = FetchStatus::Pending;
        Later([done = std::move(done)] {
            if (done) done(TaskEnd::Faulted);
        });
        return;
    }
    const std::int64_t now = Now();
    // No request goes out while the server's wait lasts. The test is strict, so the second at
    // which it ends is already allowed.
    if (now < _cache.throttledUntil) {
        _info.ThrottledEndTime = _cache.throttledUntil;
        Fail(FetchFailureReason::Throttled, done);
        return;
    }
    // With a fetch at 1000 and an expiration of 3600, a call at 4599 is answered from the cache
    // and one at 4600 asks the server. An expiration of 0 asks every time, and a fetch time of 0
    // means there is no earlier answer.
    if (cacheExpirationSeconds > 0 && _cache.fetchTime > 0 && now - _cache.fetchTime < cacheExpirationSeconds) {
        // Put where a fresh answer would go, so the caller activates both in the same way.
        _fetched = _cache.values;
        _hasFetched = true;
        _info.LastFetchStatus = FetchStatus::Success;
        Later([done = std::move(done)] {
            if (done) done(TaskEnd::Completed);
        });
        return;
    }
    if (!_fetcher) _fetcher = std::make_unique<net::HttpFetcher>();
    _inFlight = true;
    _info.LastFetchStatus = FetchStatus::Pending;
    _fetcher->Fetch(_url, [this, done = std::move(done)](net::FetchResult& result) { OnAnswer(result, done); }, _limits);
}

void HttpRemoteConfig::OnAnswer(net::FetchResult& result, const std::function<void(TaskEnd)>& done) {
    // Cleared before any callback runs, so that the callback may start the next fetch.
    _inFlight = false;
    // Tested ahead of ok, so that a throttling answer sets a waiting time instead of ending as a
    // plain error.
    if (result.status == 429) {
        _cache.throttledUntil = Now() + RetryAfterSeconds(result);
        _info.ThrottledEndTime = _cache.throttledUntil;
        // Written with the old values still in it, so the wait and the last good answer both
        // survive a restart.
        SaveCache();
        Fail(FetchFailureReason::Throttled, done);
        return;
    }
    if (!result.ok) {
        Log::E("RCF: Fetch failed", _url + ": " + result.error + "; the values stay as they were");
        Fail(FetchFailureReason::Error, done);
        return;
    }
    const std::string_view body(reinterpret_cast<const char*>(result.body.data()), result.body.size());
    // Nothing has been changed yet: an answer refused here leaves the fetched, active and cached
    // values alone.
    AnswerRead read = ReadConfigAnswer(body, _defaults);
    if (!read.ok) {
        Log::E("RCF: Fetch failed", _url + ": " + read.error + "; the values stay as they were");
        Fail(FetchFailureReason::Error, done);
        return;
    }
    _fetched = std::move(read.values);
    _hasFetched = true;
    _cache.values = _fetched;
    _cache.fetchTime = Now();
    _cache.throttledUntil = 0;
    _info.FetchTime = _cache.fetchTime;
    _info.LastFetchStatus = FetchStatus::Success;
    SaveCache();
    // Called directly, without Later, since the fetcher's answer is itself delivered outside the
    // Fetch call that asked for it.
    if (done) done(TaskEnd::Completed);
}

void HttpRemoteConfig::Fail(FetchFailureReason reason, const std::function<void(TaskEnd)>& done) {
    _info.LastFetchStatus = FetchStatus::Failure;
    _info.LastFetchFailureReason = reason;
    // Copies done, because the reference may no longer be valid when Poll runs the step.
    Later([done] {
        if (done) done(TaskEnd::Faulted);
    });
}

void HttpRemoteConfig::Activate(std::function<void()> done) {
    // The flag tells "nothing fetched", which keeps the active values, from an empty fetched set,
    // which clears them so that every read falls back to its default.
    if (_hasFetched) _active = _fetched;
    Later([done = std::move(done)] {
        if (done) done();
    });
}

// The pointer leads into one of the maps and holds only until that map is next replaced.
const ConfigValue* HttpRemoteConfig::Find(const std::string& key) const {
    if (const auto it = _active.find(key); it != _active.end()) return &it->second;
    if (const auto it = _defaults.find(key); it != _defaults.end()) return &it->second;
    return nullptr;
}

std::int64_t HttpRemoteConfig::GetLong(const std::string& key) const {
    const ConfigValue* v = Find(key);
    const auto* n = v ? std::get_if<std::int64_t>(v) : nullptr;
    if (n) return *n;
    // A cached value of the other kind (the defaults changed since): the default wins.
    const auto it = _defaults.find(key);
    // A key without a whole-number default reads as 0.
    return it != _defaults.end() && std::holds_alternative<std::int64_t>(it->second) ? std::get<std::int64_t>(it->second) : 0;
}

bool HttpRemoteConfig::GetBool(const std::string& key) const {
    const ConfigValue* v = Find(key);
    const auto* b = v ? std::get_if<bool>(v) : nullptr;
    if (b) return *b;
    const auto it = _defaults.find(key);
    return it != _defaults.end() && std::holds_alternative<bool>(it->second) && std::get<bool>(it->second);
}

// The fetcher goes first, so a failure it delivers is queued in time to be answered in this same
// call. The queue is swapped out before it runs because steps may call Later, which would
// invalidate the loop's iterators; what they add waits for the next Poll.
void HttpRemoteConfig::Poll() {
    if (_fetcher) _fetcher->Poll();
    std::vector<std::function<void()>> due;
    due.swap(_due);
    for (auto& step : due) step();
}

}  // namespace org::quorvel::framework::services
