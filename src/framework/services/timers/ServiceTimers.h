#pragma once
// Named countdown timers on the frame loop (game time: they stand still while a match is paused),
// and the current Unix time. A persistent single component; timers are not saved.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "framework/core/Singleton.h"
#include "framework/services/timers/TimerData.h"
#include "framework/updater/Updater.h"

namespace org::quorvel::framework::services {

class ServiceTimers : public engine::Component, public PersistentSingleton<ServiceTimers>, public ITick {
public:
    // Whole seconds since 1970-01-01 00:00:00 UTC.
    static int Timestamp();

    // isWorldTime is kept for callers; every timer runs on frame time.
    void AddedTimer(std::string id, float seconds, bool isWorldTime, float delayUpdate = 0.0f,
                    TimerData::Callback callbackUpdate = {}, TimerData::Callback callbackComplete = {});
    // Removes every timer with that id without completing it.
    void StopTimer(std::string_view id);

    std::size_t Count() const;
    const TimerData* Find(std::string_view id) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool pauseStatus) override;
    void Tick() override;

private:
    void OnCompleteTimer(TimerData* timer);
    std::vector<std::unique_ptr<TimerData>> _timersList;
    // Timers stopped during a pass over the list are dropped once the pass is over.
    bool _ticking = false;
    std::vector<TimerData*> _pendingStop;
    bool _registered = false;
};

}  // namespace org::quorvel::framework::services
