/*
 * Defines the coroutine type, the objects it can co_await and the scheduler that resumes it. A
 * co_await records the kind of wait, its length or predicate and a start stamp in the routine's
 * promise, and the scheduler reads these to decide when to resume. Awaiting a Routine stores the
 * nested handle there instead. A coroutine frame has one owner at a time: the Routine object until
 * release, then the stack in CoroutineState, whose raw handles the scheduler destroys.
 */
#pragma once
// Stepped routines on C++20 coroutines. A routine is a function returning Routine that co_awaits
// one of the waits below; a component starts it and the engine steps it once per frame.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
struct ObjectLife;

enum class WaitKind { None, Frame, Seconds, SecondsRealtime, Until, While, EndOfFrame, FixedUpdate, Child };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        float remaining = 0.0f;
        long long stampSet = 0;  // frame (or fixed step) in which the wait began
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr error;

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspends at the end so the frame outlives the body: done() and error are read from it
        // before it is destroyed.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Kept rather than thrown out of resume(), so the scheduler can release the stack before
        // rethrowing.
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    // The source is emptied, or both destructors would destroy the same frame.
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { if (h_) h_.destroy(); h_ = o.h_; o.h_ = {}; }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { if (h_) h_.destroy(); }

    bool valid() const { return static_cast<bool>(h_); }
    Handle release() { Handle h = h_; h_ = {}; return h; }

    // co_await on a routine runs it nested: the caller continues when it ends.
    bool await_ready() const noexcept { return !h_; }
    // Reached only with a frame, as await_ready skips an empty routine. release() keeps the
    // awaited object's destructor from destroying a frame the stack is about to own.
    void await_suspend(Handle parent) {
        parent.promise().wait = WaitKind::Child;
        parent.promise().child = release();
    }
    void await_resume() const noexcept {}

private:
    Handle h_;
};

namespace detail {
long long CurrentFrameStamp();
long long CurrentFixedStamp();
inline void SetWait(Routine::Handle h, WaitKind k, float remaining = 0.0f, std::function<bool()> pred = {}) {
    auto& p = h.promise();
    p.wait = k;
    p.remaining = remaining;
    p.predicate = std::move(pred);
    // Fixed steps are counted apart from frames, so the stamp must come from the counter that
    // Ready compares it with.
    p.stampSet = k == WaitKind::FixedUpdate ? CurrentFixedStamp() : CurrentFrameStamp();
}
}  // namespace detail

// Resume in the next frame, after the updates.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::Frame); }
    void await_resume() const noexcept {}
};
// Game time: stands still while the time scale is 0.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::Seconds, seconds); }
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::SecondsRealtime, seconds); }
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SetWait(h, WaitKind::Until, 0.0f, std::move(predicate)); }
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SetWait(h, WaitKind::While, 0.0f, std::move(predicate)); }
    void await_resume() const noexcept {}
};
// Can end in the same frame it began in, unlike the waits above.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::EndOfFrame); }
    void await_resume() const noexcept {}
};
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::FixedUpdate); }
    void await_resume() const noexcept {}
};

// Shared by the scheduler and the Coroutine handles, so done() can still be asked after the
// scheduler has dropped the routine.
struct CoroutineState {
    std::vector<Routine::Handle> stack;  // innermost routine last
    // Compared by address only; whether the owner still lives is read from ownerLife, which stays
    // valid after the owner is gone.
    Component* owner = nullptr;
    std::shared_ptr<ObjectLife> ownerLife;
    bool done = false;
    bool running = false;
    // Set when the routine is stopped while it is executing, as a running frame can't be
    // destroyed.
    bool stopRequested = false;
};

// A started routine. Awaiting it from another routine waits until it has ended.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<CoroutineState> s) : state_(std::move(s)) {}
    bool done() const { return !state_ || state_->done; }
    explicit operator bool() const { return static_cast<bool>(state_); }
    const std::shared_ptr<CoroutineState>& state() const { return state_; }

    bool await_ready() const noexcept { return done(); }
    void await_suspend(Routine::Handle h) const {
        auto s = state_;
        // Captures the shared state, not this handle, which may be gone before the routine ends.
        // Stopped and failed routines count as done too.
        detail::SetWait(h, WaitKind::Until, 0.0f, [s] { return s->done; });
    }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<CoroutineState> state_;
};

enum class RoutinePhase { AfterUpdate, Fixed, EndOfFrame };

// Owns and steps every started routine.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    Coroutine Start(Component* owner, Routine routine);
    void Stop(const std::shared_ptr<CoroutineState>& s);
    void StopAll(const Component* owner);
    void Step(RoutinePhase phase);
    void Clear();
    // Includes routines already done until the next Step removes them.
    std::size_t Count() const { return running_.size(); }

private:
    void Advance(const std::shared_ptr<CoroutineState>& s);
    static void Release(CoroutineState& s);
    std::vector<std::shared_ptr<CoroutineState>> running_;
};

}  // namespace engine
