/*
 * Boots the game's services from one authored record. Awake lets a single AppStart live, keeps it
 * across scene loads and calls Init, which publishes the record in BaseGameConfig and then starts
 * each service whose flag is set. Advertising comes last: Init hands RemoteConfigPyral a callback,
 * and OnRemoteConfigAnswered starts the ads when it is called.
 */
#include "framework/boot/AppStart.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/boot/BaseGameConfig.h"
#include "framework/analytics/ServiceAnalytics.h"
#include "framework/core/ServiceBase.h"
#include "framework/localization/ServiceLocalization.h"
#include "framework/debug/ServiceScreenshots.h"
#include "framework/log/Log.h"
#include "framework/services/ads/AdsBoot.h"
#include "framework/services/loader/ServiceLoader.h"
#include "framework/services/notifications/ServicePushNotifications.h"
#include "framework/services/remoteconfig/RemoteConfigPyral.h"
#include "framework/services/timers/ServiceTimers.h"
#include "framework/sound/ServiceAudio.h"
#include "framework/updater/Updater.h"

namespace org::quorvel::framework {

// A second AppStart, for example from a scene loaded again, removes its object and never reaches
// Init, so the services are wired once.
void AppStart::Awake() {
    if (_instance && _instance != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    _instance = this;
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    Init();
}

void AppStart::OnDestroy() {
    // A duplicate that is destroyed must not clear the pointer to the AppStart that stays.
    if (_instance == this) _instance = nullptr;
}

void AppStart::Init() {
    engine::Application::setTargetFrameRate(60);

    gameObject()->AddComponent<Updater>();
    gameObject()->AddComponent<services::ServiceLoader>();

    // Without a record only the two components above exist: BaseGameConfig::AppData stays unset
    // and no service or advertising starts.
    if (!_currentAppData) {
        engine::Debug::LogError("AppStart.Start Not find current app data for bundle = " +
                                engine::Application::identifier());
        return;
    }

    // This writes into the shared record, so BaseGameConfig::IsDebug() later reports the forced
    // value too.
    if (ForceDebug) _currentAppData->IsDebug = true;
    if (_currentAppData->IsDebug) {
        if (_debugViewPrefab) _debugViewPrefab.Instantiate();
        gameObject()->AddComponent<services::ServiceScreenshots>();
        // The material check joins here once it exists.
    }

    // Set before the services start, because until then BaseGameConfig answers false, an empty
    // version and null game data.
    BaseGameConfig::AppData = _currentAppData;
    Log::Init();

    if (_localizations) {
        if (_currentAppData->Data) _currentAppData->Data->Init();
        services::ServiceLocalization::Instance().Init(_localizationsData);
    }

    // Any platform other than Android, a desktop run included, takes the IOS record.
    const AppPlatformData& platform = engine::Application::platform() == engine::RuntimePlatform::Android
                                          ? _currentAppData->Android
                                          : _currentAppData->IOS;

    if (_analytics) services::ServiceAnalytics::Instance().Init(_currentAppData->Analytics);
    if (_leaderboards) ServiceLeaderboards::Instance().Init(platform.Leaderboard);
    if (_audio) services::ServiceAudio::Instance().Init();
    if (_timers) gameObject()->AddComponent<services::ServiceTimers>();
    if (_localPushes) gameObject()->AddComponent<services::ServicePushNotifications>()->Init(_currentAppData->LocalPushes);

    // Advertising waits for the remote configuration, which answers (or gives up) within a second.
    gameObject()->AddComponent<services::RemoteConfigPyral>()->Init(_currentAppData,
                                                                    [this](bool loaded) { OnRemoteConfigAnswered(loaded); });
}

// The answer changes only the log line; ads start whether or not values were loaded. With _ads
// off, adsStarted() stays false.
void AppStart::OnRemoteConfigAnswered(bool loaded) {
    Log::D("AppStart: remote configuration answered", loaded ? "values applied" : "no values yet, the authored ones stand");
    if (!_currentAppData || !_ads) return;
    // A run without an ad network ("--ads none") passes this step all the same.
    services::StartAds(_currentAppData, gameObject());
    _adsStarted = true;
}

}  // namespace org::quorvel::framework
