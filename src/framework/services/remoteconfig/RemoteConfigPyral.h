#pragma once
// Remote configuration at start-up: registers the defaults of six tunable values, fetches the
// server's, activates them and writes the three ad values into the application record. The boot
// hears within one second whether the values were applied by then; values that come later are
// still applied. Every step logs a line beginning "RCF: ".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "framework/boot/AppData.h"
#include "framework/services/remoteconfig/RemoteConfigService.h"

namespace org::quorvel::framework::services {

class RemoteConfigPyral : public engine::Component {
public:
    static constexpr const char* REWARD_MULTIPLIER_KEY = "reward_multiplier";
    static constexpr const char* COINS_REWARD_MIN = "coins_reward_min";
    static constexpr const char* COINS_REWARD_MAX = "coins_reward_max";
    static constexpr const char* INTERSTITIAL_START_DELAY_KEY = "interstitial_start_delay";
    static constexpr const char* INTERSTITIAL_DELAY_BETWEEN_ADS_KEY = "interstitial_delay_between_ads";
    static constexpr const char* BANNER_SHOW_KEY = "banner_show";
    // How long the boot waits for the values (real time).
    static constexpr float ANSWER_SECONDS = 1.0f;

    // Where the values come from when no service is given: a URL or a local path (a developer
    // switch); empty leaves the service unavailable.
    static inline std::string ServerUrl;

    // Keeps both and answers the callback one second later at the latest.
    void Init(std::shared_ptr<AppData> appData, std::function<void(bool)> callbackComplete);
    // Before the first frame: the service to use instead of one made from ServerUrl.
    void UseService(std::unique_ptr<RemoteConfigService> service) { _service = std::move(service); }
    RemoteConfigService* Service() const { return _service.get(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    bool isPyralInitialized = false;

private:
    void EndRefreshValues();
    void OnDependencies(DependencyStatus status);
    void OnDefaultsSet();
    void FetchDataAsync();
    void FetchComplete(TaskEnd end);
    void OnActivated();
    void AcceptValues();
    void PrintValues() const;
    int ReadInt(const char* key) const;

    std::shared_ptr<AppData> _appData;
    std::function<void(bool)> _callbackComplete;
    bool _isLoadingValues = false;
    bool _waiting = false;  // the one-second call is pending
    std::unique_ptr<RemoteConfigService> _service;
};

}  // namespace org::quorvel::framework::services
