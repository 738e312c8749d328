/*
 * Drives a configuration service through a chain of callbacks and tells the boot how it went.
 * Start asks for the dependency check, and each good answer starts the next step: defaults, fetch,
 * activation, then AcceptValues. The chain moves only while Update polls the service. The timer
 * set in Init runs beside it, and whichever reaches EndRefreshValues first uses up the callback,
 * so a chain that stops early leaves the answer to the timer.
 */
#include "framework/services/remoteconfig/RemoteConfigPyral.h"

#include <algorithm>

#include "framework/log/Log.h"
#include "framework/services/remoteconfig/HttpRemoteConfig.h"
#include "framework/services/remoteconfig/RemoteConfigValues.h"
#include "framework/updater/Updater.h"

namespace org::quorvel::framework::services {

void RemoteConfigPyral::Init(std::shared_ptr<AppData> appData, std::function<void(bool)> callbackComplete) {
    _appData = std::move(appData);
    _callbackComplete = std::move(callbackComplete);
    if (Updater* updater = Updater::Instance()) {
        updater->AddDelayedCall(ANSWER_SECONDS, engine::Action(this, &RemoteConfigPyral::EndRefreshValues), true);
        _waiting = true;
    } else {
        EndRefreshValues();  // nothing could ever call it later
    }
}

void RemoteConfigPyral::EndRefreshValues() {
    _waiting = false;
    // The timer and AcceptValues both end here; the later of the two finds no callback and has
    // nothing left to report.
    if (!_callbackComplete) return;
    // Taken out and cleared before the call, so a callback that leads back here is not run a
    // second time. A moved-from std::function has no specified content, hence the explicit null.
    auto callback = std::move(_callbackComplete);
    _callbackComplete = nullptr;
    callback(_isLoadingValues);
}

void RemoteConfigPyral::OnDestroy() {
    if (_waiting)
        if (Updater* updater = Updater::Instance())
            updater->RemoveDelayedCall(engine::Action(this, &RemoteConfigPyral::EndRefreshValues));
}

void RemoteConfigPyral::Start() {
    // A service handed over through UseService is kept; ServerUrl is read only here, so it must be
    // set before Start.
    if (!_service) _service = std::make_unique<HttpRemoteConfig>(ServerUrl);
    _service->CheckAndFixDependencies([this](DependencyStatus status) { OnDependencies(status); });
}

void RemoteConfigPyral::Update() {
    if (_service) _service->Poll();
}

void RemoteConfigPyral::OnDependencies(DependencyStatus status) {
    dependencyStatus = status;
    if (status != DependencyStatus::Available) {
        // No server configured is how most builds run: said, but not as an error at every start.
        const std::string line = std::string("RCF: Could not resolve all Pyral dependencies: ") + DependencyStatusName(status);
        if (status == DependencyStatus::UnavailableMissing) Log::T(line);
        else Log::E(line);
        // The chain ends: no defaults are set and nothing is fetched, so the record keeps its own
        // ad values.
        return;
    }
    // With HttpRemoteConfig the type given here decides how a key is read: banner_show takes true
    // or "true" but refuses 1, and the others take 30 or "30". A server key that is not in this
    // list is ignored.
    ConfigValues defaults;
    defaults[REWARD_MULTIPLIER_KEY] = std::int64_t{3};
    defaults[COINS_REWARD_MIN] = std::int64_t{30};
    defaults[COINS_REWARD_MAX] = std::int64_t{50};
    defaults[INTERSTITIAL_START_DELAY_KEY] = std::int64_t{30};
    defaults[INTERSTITIAL_DELAY_BETWEEN_ADS_KEY] = std::int64_t{60};
    defaults[BANNER_SHOW_KEY] = false;
    _service->SetDefaults(std::move(defaults), [this] { OnDefaultsSet(); });
}

void RemoteConfigPyral::OnDefaultsSet() {
    Log::T("RCF: RemoteConfig configured and ready!");
    isPyralInitialized = true;
    // Shows what reads give before the fetch: values from an earlier run's cache where there are
    // any, else the defaults.
    PrintValues();
    FetchDataAsync();
}

void RemoteConfigPyral::FetchDataAsync() {
    Log::T("RCF: Fetching data...");
    // An expiration of 0 turns the age check off, so each start asks the server unless it is still
    // throttled.
    _service->Fetch(0, [this](TaskEnd end) { FetchComplete(end); });
}

void RemoteConfigPyral::FetchComplete(TaskEnd end) {
    if (end == TaskEnd::Canceled) Log::T("RCF: Fetch canceled.");
    else if (end == TaskEnd::Faulted) Log::T("RCF: Fetch encountered an error.");
    else Log::T("RCF: Fetch completed successfully!");

    const ConfigInfo info = _service->Info();
    // The recorded status decides what follows, while end only chose the log line. Activation
    // follows Success alone; after the others AcceptValues is not reached and the record stays as
    // it was.
    switch (info.LastFetchStatus) {
        case FetchStatus::Success:
            _service->Activate([this] { OnActivated(); });
            break;
        case FetchStatus::Failure:
            if (info.LastFetchFailureReason == FetchFailureReason::Throttled)
                Log::T("RCF: Fetch throttled until " + FormatUtc(info.ThrottledEndTime));
            else if (info.LastFetchFailureReason == FetchFailureReason::Error)
                Log::T("RCF: Fetch failed for unknown reason");
            break;
        case FetchStatus::Pending:
            Log::T("RCF: Latest Fetch call still pending.");
            break;
        default:
            break;
    }
}

void RemoteConfigPyral::OnActivated() {
    Log::T("RCF: Remote data loaded and ready (last fetch time " + FormatUtc(_service->Info().FetchTime) + ").");
    PrintValues();
    AcceptValues();
}

int RemoteConfigPyral::ReadInt(const char* key) const {
    // Narrowed to 32 bits; a value past the range stops at its end instead of wrapping round.
    const std::int64_t v = _service->GetLong(key);
    // For example, 3000000000 comes out as 2147483647.
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

void RemoteConfigPyral::AcceptValues() {
    // Without a record the values stay readable through the service and the boot is still
    // answered.
    if (_appData) {
        _appData->Ads.Insterstitial.StartDelay = ReadInt(INTERSTITIAL_START_DELAY_KEY);
        _appData->Ads.Insterstitial.DelayBetweenAds = ReadInt(INTERSTITIAL_DELAY_BETWEEN_ADS_KEY);
        _appData->Ads.Banner.IsShowInStart = _service->GetBool(BANNER_SHOW_KEY);
    }
    // Set before the call, because EndRefreshValues passes this flag to the callback. After the
    // timer has answered, the call finds no callback, but the record has been updated all the
    // same.
    _isLoadingValues = true;
    EndRefreshValues();
}

void RemoteConfigPyral::PrintValues() const {
    Log::S("RCF: REWARD_MULTIPLIER_KEY = " + std::to_string(ReadInt(REWARD_MULTIPLIER_KEY)));
    Log::S("RCF: COINS_REWARD_MIN = " + std::to_string(ReadInt(COINS_REWARD_MIN)));
    Log::S("RCF: COINS_REWARD_MAX = " + std::to_string(ReadInt(COINS_REWARD_MAX)));
    // Without a record the three ad values, which AcceptValues would not write either, are left
    // out.
    if (!_appData) return;
    Log::S("RCF: INTERSTITIAL_START_DELAY_KEY = " + std::to_string(ReadInt(INTERSTITIAL_START_DELAY_KEY)));
    Log::S("RCF: INTERSTITIAL_DELAY_BETWEEN_ADS_KEY = " + std::to_string(ReadInt(INTERSTITIAL_DELAY_BETWEEN_ADS_KEY)));
    Log::S(std::string("RCF: BANNER_SHOW_KEY = ") + (_service->GetBool(BANNER_SHOW_KEY) ? "True" : "False"));
}

}  // namespace org::quorvel::framework::services
