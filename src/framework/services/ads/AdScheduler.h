#pragma once
// Delayed calls for the ad service and its networks, counted on a clock the owner advances: the
// boot's ticker feeds it scaled frame time, tests feed it whatever seconds they like.
#include <cstdint>
#include <functional>
#include <vector>

namespace org::quorvel::framework::services {

class AdScheduler {
public:
    using Id = std::uint64_t;

    // Calls action once `seconds` have passed (at the next Advance when 0 or less). Never 0.
    Id After(double seconds, std::function<void()> action);
    // Drops a pending call; unknown or spent ids do nothing.
    void Cancel(Id id);
    void CancelAll() { _pending.clear(); }
    // Moves the clock on and runs every call that fell due, earliest first; calls scheduled
    // while running wait for their own time.
    void Advance(double seconds);

    double Now() const { return _now; }
    std::size_t PendingCount() const { return _pending.size(); }

private:
    struct Pending {
        double due;
        Id id;
        std::function<void()> action;
    };
    std::vector<Pending> _pending;
    double _now = 0.0;
    Id _nextId = 0;
};

}  // namespace org::quorvel::framework::services
