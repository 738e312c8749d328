#pragma once
// Remote configuration from a JSON document at a URL (http, https, file or a local path), fetched
// on the web worker. The last good answer is kept in the data folder and read at the next start,
// together with how long the server asked not to be asked again (an HTTP 429 and its Retry-After).
// Without a URL the service is missing; any other scheme is invalid.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/net/HttpFetcher.h"
#include "framework/services/remoteconfig/RemoteConfigService.h"
#include "framework/services/remoteconfig/RemoteConfigValues.h"

namespace org::quorvel::framework::services {

class HttpRemoteConfig : public RemoteConfigService {
public:
    static constexpr const char* CACHE_FILE = "RemoteConfig.json";
    // A throttling answer without a usable Retry-After.
    static constexpr std::int64_t DEFAULT_THROTTLE_SECONDS = 60;
    static constexpr std::int64_t MAX_THROTTLE_SECONDS = 24 * 3600;

    // A configuration is a few keys: anything near a megabyte is not one.
    static net::FetchLimits DefaultLimits() { return {10000, 3000, 1ll << 20, 3}; }

    explicit HttpRemoteConfig(std::string url, net::FetchLimits limits = DefaultLimits());
    ~HttpRemoteConfig() override;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetDefaults(ConfigValues defaults, std::function<void()> done) override;
    void Fetch(std::int64_t cacheExpirationSeconds, std::function<void(TaskEnd)> done) override;
    ConfigInfo Info() const override { return _info; }
    void Activate(std::function<void()> done) override;
    std::int64_t GetLong(const std::string& key) const override;
    bool GetBool(const std::string& key) const override;
    void Poll() override;

    const std::string& Url() const { return _url; }

private:
    void Later(std::function<void()> step) { _due.push_back(std::move(step)); }
    void LoadCache();
    void SaveCache();
    void OnAnswer(net::FetchResult& result, const std::function<void(TaskEnd)>& done);
    void Fail(FetchFailureReason reason, const std::function<void(TaskEnd)>& done);
    const ConfigValue* Find(const std::string& key) const;

    std::string _url;
    net::FetchLimits _limits;
    std::unique_ptr<net::HttpFetcher> _fetcher;  // made on the first fetch
    std::vector<std::function<void()>> _due;
    ConfigValues _defaults;
    ConfigValues _active;
    ConfigValues _fetched;
    bool _hasFetched = false;
    bool _inFlight = false;
    ConfigCache _cache;
    ConfigInfo _info;
};

}  // namespace org::quorvel::framework::services
