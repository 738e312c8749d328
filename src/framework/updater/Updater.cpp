#include "framework/updater/Updater.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace org::quorvel::framework {

namespace {
template <class T>
bool Contains(const std::vector<T*>& v, T* x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
template <class T>
void EraseAll(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}
template <class T>
void EraseFirst(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}
// A call is due once what is left of its delay is below this: the frame times it is counted
// down by are floats, so "exactly 1 s" after sixty frames of 1/60 s may be a hair short of it.
constexpr double DUE_SLACK_SECONDS = 1e-4;

// Pending removals take effect at the start of the list's next dispatch.
template <class T>
void ApplyRemovals(std::vector<T*>& active, std::vector<T*>& removed) {
    for (T* r : removed) EraseFirst(active, r);
    removed.clear();
}
}  // namespace

void Updater::Awake() { ClaimInstance(this); }

void Updater::OnDestroy() { ReleaseInstance(this); }

void Updater::Add(ITick* tick) {
    if (!tick) return;
    EraseAll(_removedTicks, tick);
    if (Contains(_ticks, tick) || Contains(_addedTicks, tick)) return;
    _addedTicks.push_back(tick);
}

void Updater::Add(ITickFixed* tick) {
    if (!tick) return;
    EraseAll(_removedFixedTicks, tick);
    if (Contains(_fixedTicks, tick)) return;
    _fixedTicks.push_back(tick);
}

void Updater::Add(ITickLater* tick) {
    if (!tick) return;
    EraseAll(_removedLaterTicks, tick);
    if (Contains(_laterTicks, tick)) return;
    _laterTicks.push_back(tick);
}

void Updater::Remove(ITick* tick) { _removedTicks.push_back(tick); }
void Updater::Remove(ITickFixed* tick) { _removedFixedTicks.push_back(tick); }
void Updater::Remove(ITickLater* tick) { _removedLaterTicks.push_back(tick); }

void Updater::AddDelayedCall(float delay, engine::Action action, bool isUnscaled) {
    if (delay <= 0.0f) {
        if (action) action();
        return;
    }
    _anyDelayedCall = true;
    _delayedCalls.push_back(CallDelay{std::move(action), delay, isUnscaled, ++_nextCallId});
}

void Updater::RemoveDelayedCall(const engine::Action& action) {
    auto it = std::find_if(_delayedCalls.begin(), _delayedCalls.end(),
                           [&](const CallDelay& c) { return c.Action == action; });
    if (it != _delayedCalls.end()) _delayedCalls.erase(it);
}

void Updater::Update() {
    _ticks.insert(_ticks.end(), _addedTicks.begin(), _addedTicks.end());
    _addedTicks.clear();
    ApplyRemovals(_ticks, _removedTicks);
    // Additions wait in _addedTicks, so the list does not change during the dispatch.
    for (ITick* t : _ticks) t->Tick();

    if (!_anyDelayedCall) return;
    const double scaled = engine::Time::deltaTime(), unscaled = engine::Time::unscaledDeltaTime();
    _removedCalls.clear();
    // Collect every due call before running any, so callbacks may schedule and cancel freely;
    // a call that fell due this frame runs even if an earlier callback cancelled it.
    for (auto& c : _delayedCalls) {
        c.Delay -= c.IsUnscaled ? unscaled : scaled;
        if (c.Delay <= DUE_SLACK_SECONDS) _removedCalls.push_back(c);
    }
    for (std::size_t i = 0; i < _removedCalls.size(); ++i) {
        const unsigned long long id = _removedCalls[i].Id;
        auto it = std::find_if(_delayedCalls.begin(), _delayedCalls.end(), [id](const CallDelay& c) { return c.Id == id; });
        if (it != _delayedCalls.end()) _delayedCalls.erase(it);
        engine::Action action = _removedCalls[i].Action;
        _dueLateness = static_cast<float>(std::max(0.0, -_removedCalls[i].Delay));
        if (action) action();
        _dueLateness = 0.0f;
    }
    _removedCalls.clear();
}

void Updater::FixedUpdate() {
    ApplyRemovals(_fixedTicks, _removedFixedTicks);
    for (ITickFixed* t : _fixedTicks) t->TickFixed();
}

void Updater::LateUpdate() {
    ApplyRemovals(_laterTicks, _removedLaterTicks);
    for (ITickLater* t : _laterTicks) t->TickLater();
}

void Updater::OnApplicationFocus(bool hasFocus) { OnFocusApp.Invoke(hasFocus); }

}  // namespace org::quorvel::framework
