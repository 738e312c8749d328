#pragma once
// The start-up component: the one boot object of the process. It wires the services in a fixed order.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "framework/boot/AppData.h"

namespace org::quorvel::framework {

struct LocalizationsData;

class AppStart : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    static AppStart* Instance() { return _instance; }

    // Authored settings.
    std::shared_ptr<LocalizationsData> _localizationsData;
    engine::Prefab _debugViewPrefab;
    std::shared_ptr<AppData> _currentAppData;
    bool _ads = true;
    bool _analytics = true;
    bool _leaderboards = true;
    bool _audio = true;
    bool _timers = true;
    bool _localPushes = true;
    bool _localizations = true;
    // A developer run (--debug): the application record counts as a debug build, so the console,
    // the frame-time overlay and the screenshot keys are there.
    static inline bool ForceDebug = false;

    // True once the remote configuration answered (or timed out) and advertising was started.
    bool adsStarted() const { return _adsStarted; }

protected:
    virtual void Init();

private:
    void OnRemoteConfigAnswered(bool loaded);
    static inline AppStart* _instance = nullptr;
    bool _adsStarted = false;
};

}  // namespace org::quorvel::framework
