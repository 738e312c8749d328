/*
 * A list of one-shot delayed calls, kept unsorted and searched for the earliest each time Advance
 * moves the clock.
 */
#include "framework/services/ads/AdScheduler.h"

#include <algorithm>

namespace org::quorvel::framework::services {

AdScheduler::Id AdScheduler::After(double seconds, std::function<void()> action) {
    const Id id = ++_nextId;
    _pending.push_back({_now + std::max(0.0, seconds), id, std::move(action)});
    return id;
}

void AdScheduler::Cancel(Id id) {
    std::erase_if(_pending, [id](const Pending& p) { return p.id == id; });
}

void AdScheduler::Advance(double seconds) {
    const double target = _now + std::max(0.0, seconds);
    // Frame times are floats: "exactly 5 s" of 1/60 s steps may fall a hair short.
    constexpr double SLACK = 1e-6;
    for (;;) {
        // Calls due at the same moment run in the order they were scheduled, since ids only grow.
        auto next = std::min_element(_pending.begin(), _pending.end(), [](const Pending& a, const Pending& b) {
            return a.due < b.due || (a.due == b.due && a.id < b.id);
        });
        if (next == _pending.end() || next->due > target + SLACK) break;
        // With steps of 12, a call due at 5 that asks for 5 more gets 10 and still runs in this
        // Advance.
        _now = std::max(_now, next->due);
        // Moved out and erased before it runs, because the action may call After or Cancel and so
        // invalidate next.
        std::function<void()> action = std::move(next->action);
        _pending.erase(next);
        if (action) action();
    }
    _now = target;
}

}  // namespace org::quorvel::framework::services
