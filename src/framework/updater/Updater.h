#pragma once
// The central dispatcher of per-frame work and delayed calls.
#include <memory>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "framework/core/Singleton.h"

namespace org::quorvel::framework {

class ITick {
public:
    virtual ~ITick() = default;
    virtual void Tick() = 0;
};
class ITickFixed {
public:
    virtual ~ITickFixed() = default;
    virtual void TickFixed() = 0;
};
class ITickLater {
public:
    virtual ~ITickLater() = default;
    virtual void TickLater() = 0;
};

struct CallDelay {
    engine::Action Action;
    double Delay = 0.0;  // double: float frame times summed in float lose a frame every second or so
    bool IsUnscaled = false;
    unsigned long long Id = 0;  // tells entries apart when the same callback is pending twice
};

class Updater : public engine::Component, public PersistentSingleton<Updater> {
public:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool hasFocus) override;

    void Add(ITick* tick);
    void Add(ITickFixed* tick);
    void Add(ITickLater* tick);
    void Remove(ITick* tick);
    void Remove(ITickFixed* tick);
    void Remove(ITickLater* tick);

    // A delay of 0 or less calls at once and stores nothing.
    void AddDelayedCall(float delay, engine::Action action, bool isUnscaled = false);
    // Removes the first pending call equal to action (same receiver and operation).
    void RemoveDelayedCall(const engine::Action& action);
    // Inside a delayed call: how long ago it fell due (seconds, >= 0); 0 elsewhere. A callback
    // that schedules itself again takes this off its next delay, so a chain of steps keeps time.
    float DueLateness() const { return _dueLateness; }

    engine::Event<bool> OnFocusApp;

    std::size_t tickCount() const { return _ticks.size(); }
    std::size_t delayedCallCount() const { return _delayedCalls.size(); }

private:
    std::vector<ITick*> _ticks, _addedTicks, _removedTicks;
    std::vector<ITickFixed*> _fixedTicks, _removedFixedTicks;
    std::vector<ITickLater*> _laterTicks, _removedLaterTicks;
    std::vector<CallDelay> _delayedCalls;
    std::vector<CallDelay> _removedCalls;
    unsigned long long _nextCallId = 0;
    bool _anyDelayedCall = false;
    float _dueLateness = 0.0f;
};

}  // namespace org::quorvel::framework
