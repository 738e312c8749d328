/*
 * Runs named countdowns on the frame updater. Enabling the component registers it with Updater,
 * and Tick then passes the frame time to the listed timers that are not marked as stopped. A timer
 * that runs out reports back through OnComplete, and OnCompleteTimer removes it by id. The list
 * owns the timers; _pendingStop holds plain pointers to those stopped during a pass, which stay in
 * memory until the loop in Tick ends.
 */
#include "framework/services/timers/ServiceTimers.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Time.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework::services {

int ServiceTimers::Timestamp() {
    using namespace std::chrono;
    return static_cast<int>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

void ServiceTimers::Awake() { ClaimInstance(this); }

void ServiceTimers::OnEnable() {
    // The flag keeps a second enable from adding the same object twice; without an Updater it
    // stays false, so a later enable tries again.
    if (Updater* updater = Updater::Instance(); updater && !_registered) {
        updater->Add(static_cast<ITick*>(this));
        _registered = true;
    }
}

void ServiceTimers::OnDisable() {
    if (Updater* updater = Updater::Instance(); updater && _registered) updater->Remove(static_cast<ITick*>(this));
    _registered = false;
}

void ServiceTimers::OnDestroy() {
    OnDisable();
    ReleaseInstance(this);
}

void ServiceTimers::OnApplicationFocus(bool hasFocus) {
    Log::S("ServiceTimers.OnApplicationFocus", std::string("hasFocus = ") + (hasFocus ? "True" : "False"));
}

void ServiceTimers::OnApplicationPause(bool pauseStatus) {
    Log::S("ServiceTimers.OnApplicationPause", std::string("pauseStatus = ") + (pauseStatus ? "True" : "False"));
}

void ServiceTimers::AddedTimer(std::string id, float seconds, bool /*isWorldTime*/, float delayUpdate,
                               TimerData::Callback callbackUpdate, TimerData::Callback callbackComplete) {
    // The start time is only stored: the countdown runs on frame deltas, so a changed device clock
    // does not move it. The first update callback fires inside NewInstance, before the timer is in
    // the list.
    auto timer = TimerData::NewInstance(std::move(id), Timestamp(), seconds, delayUpdate, std::move(callbackUpdate),
                                        std::move(callbackComplete));
    timer->OnComplete.Add({this, &ServiceTimers::OnCompleteTimer});
    _timersList.push_back(std::move(timer));
}

void ServiceTimers::StopTimer(std::string_view id) {
    for (auto& t : _timersList) {
        if (!t || t->Id() != id) continue;
        t->OnComplete.Remove({this, &ServiceTimers::OnCompleteTimer});
    }
    // During a pass timers are only marked, so the pass never reads a freed one.
    if (_ticking) {
        for (auto& t : _timersList)
            if (t && t->Id() == id && std::find(_pendingStop.begin(), _pendingStop.end(), t.get()) == _pendingStop.end())
                _pendingStop.push_back(t.get());
        return;
    }
    std::erase_if(_timersList, [&](const std::unique_ptr<TimerData>& t) { return t && t->Id() == id; });
}

void ServiceTimers::OnCompleteTimer(TimerData* timer) {
    // Compares addresses only, so an unknown pointer is logged without being read.
    const bool known = std::any_of(_timersList.begin(), _timersList.end(), [&](const auto& t) { return t.get() == timer; });
    if (!known) {
        Log::E("ServiceTimers.OnCompleteTimer", "Complete unknown timer");
        return;
    }
    // Completion arrives from UpdateTime inside Tick, so the timer is only marked here and
    // survives until UpdateTime has finished with it.
    StopTimer(timer->Id());
}

void ServiceTimers::Tick() {
    const float dt = engine::Time::deltaTime();
    _ticking = true;
    // By index: a callback may add timers, which then first run next frame.
    const std::size_t count = _timersList.size();
    for (std::size_t i = 0; i < count && i < _timersList.size(); ++i) {
        // A callback that adds a timer may make the vector reallocate; t stays valid because it
        // points to the timer itself, not to its slot.
        TimerData* t = _timersList[i].get();
        if (!t || std::find(_pendingStop.begin(), _pendingStop.end(), t) != _pendingStop.end()) continue;
        t->UpdateTime(dt);
    }
    _ticking = false;
    if (_pendingStop.empty()) return;
    // With timers A, B and C and B stopped by A's callback, the loop skips B and this erases it.
    // The marks are cleared afterwards, since this test reads them and Count subtracts them.
    std::erase_if(_timersList, [&](const std::unique_ptr<TimerData>& t) {
        return std::find(_pendingStop.begin(), _pendingStop.end(), t.get()) != _pendingStop.end();
    });
    _pendingStop.clear();
}

// Holds because each mark is unique and points at a listed timer: three timers with one marked
// give 2.
std::size_t ServiceTimers::Count() const { return _timersList.size() - _pendingStop.size(); }

const TimerData* ServiceTimers::Find(std::string_view id) const {
    for (const auto& t : _timersList)
        if (t && t->Id() == id && std::find(_pendingStop.begin(), _pendingStop.end(), t.get()) == _pendingStop.end())
            return t.get();
    return nullptr;
}

}  // namespace org::quorvel::framework::services
