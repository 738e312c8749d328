/*
 * Drives each started routine as a stack of coroutine frames. Start takes over the frame and runs
 * it to its first wait; Step then asks Ready whether the innermost wait is over in the given phase
 * and, if so, lets Advance resume it. Advance moves through nested and finished routines until one
 * waits or the stack is empty. Finished, stopped, failed and ownerless routines end in Release,
 * and Step drops their entries afterwards.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {
long long CurrentFrameStamp() { return Engine::Get().frameStamp(); }
long long CurrentFixedStamp() { return Engine::Get().fixedStepCount(); }
}  // namespace detail

RoutineScheduler::~RoutineScheduler() { Clear(); }

// Inner frames go first, since a nested routine may refer to locals of the one awaiting it. With
// an empty stack the routine is only marked done.
void RoutineScheduler::Release(CoroutineState& s) {
    for (auto it = s.stack.rbegin(); it != s.stack.rend(); ++it) it->destroy();
    s.stack.clear();
    s.done = true;
}

Coroutine RoutineScheduler::Start(Component* owner, Routine routine) {
    auto s = std::make_shared<CoroutineState>();
    if (!routine.valid()) {
        s->done = true;
        return Coroutine(s);
    }
    s->owner = owner;
    if (owner) s->ownerLife = owner->life();
    s->stack.push_back(routine.release());
    // Listed before it runs, so StopAll also reaches it when called from its own first stretch.
    running_.push_back(s);
    // Like a plain call: the routine runs until its first wait before Start returns.
    try {
        Advance(s);
    } catch (const std::exception& e) {
        Debug::LogException(e.what(), "routine");
    } catch (...) {
        Debug::LogException("unknown exception", "routine");
    }
    return Coroutine(s);
}

void RoutineScheduler::Advance(const std::shared_ptr<CoroutineState>& s) {
    s->running = true;
    while (!s->stack.empty()) {
        Routine::Handle h = s->stack.back();
        h.promise().wait = WaitKind::None;
        h.resume();
        if (h.promise().error) {
            // Copied before Release destroys the promise that holds it. An error in a nested
            // routine ends the whole stack; the awaiting parent can't catch it.
            std::exception_ptr e = h.promise().error;
            s->running = false;
            Release(*s);
            std::rethrow_exception(e);
        }
        if (s->stopRequested) break;
        if (h.done()) {
            h.destroy();
            s->stack.pop_back();
            continue;  // the awaiting parent goes on at once
        }
        if (Routine::Handle child = h.promise().child) {
            h.promise().child = {};
            s->stack.push_back(child);
            continue;  // a nested routine starts at once
        }
        break;
    }
    s->running = false;
    if (s->stack.empty() || s->stopRequested) Release(*s);
}

void RoutineScheduler::Stop(const std::shared_ptr<CoroutineState>& s) {
    if (!s || s->done) return;
    if (s->running) {
        s->stopRequested = true;  // it is executing right now; released when it suspends
        return;
    }
    Release(*s);
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& s : running_)
        if (s->owner == owner && !s->done) Stop(s);
}

void RoutineScheduler::Clear() {
    for (auto& s : running_)
        if (!s->running) Release(*s);
    running_.clear();
}

static bool Ready(Routine::promise_type& p, RoutinePhase phase) {
    const long long frame = Time::frameCount();
    switch (p.wait) {
        case WaitKind::Frame:
            return phase == RoutinePhase::AfterUpdate && p.stampSet < frame;
        case WaitKind::Seconds:
        case WaitKind::SecondsRealtime:
            if (phase != RoutinePhase::AfterUpdate || p.stampSet >= frame) return false;
            // Counts down once a frame, from the frame after the wait began: 0.05 s at 0.02 s per
            // frame leaves 0.03, 0.01, then -0.01, and resumes in the third.
            p.remaining -= p.wait == WaitKind::Seconds ? Time::deltaTime() : Time::unscaledDeltaTime();
            return p.remaining <= 0.0f;
        case WaitKind::Until:
            // An empty predicate waits until the routine is stopped; under While it ends in the
            // next frame.
            return phase == RoutinePhase::AfterUpdate && p.stampSet < frame && p.predicate && p.predicate();
        case WaitKind::While:
            return phase == RoutinePhase::AfterUpdate && p.stampSet < frame && !(p.predicate && p.predicate());
        case WaitKind::EndOfFrame:
            // No stamp test, so a wait begun earlier in this frame ends at this frame's end.
            return phase == RoutinePhase::EndOfFrame;
        case WaitKind::FixedUpdate:
            return phase == RoutinePhase::Fixed && p.stampSet < Engine::Get().fixedStepCount();
        case WaitKind::None:
            return phase == RoutinePhase::AfterUpdate;
        case WaitKind::Child:
            return false;
    }
    return false;
}

void RoutineScheduler::Step(RoutinePhase phase) {
    const std::size_t n = running_.size();
    // The count is fixed up front so routines started during this pass wait for the next one; the
    // second test covers a Clear made by a routine.
    for (std::size_t i = 0; i < n && i < running_.size(); ++i) {
        // A copy, because a routine that starts another may reallocate running_.
        std::shared_ptr<CoroutineState> s = running_[i];
        if (s->done) continue;
        if (s->ownerLife && (!s->ownerLife->object || s->ownerLife->object->destroyRequested())) {
            Release(*s);
            continue;
        }
        if (!Ready(s->stack.back().promise(), phase)) continue;
        try {
            Advance(s);
        } catch (const std::exception& e) {
            Debug::LogException(e.what(), "routine");
        } catch (...) {
            Debug::LogException("unknown exception", "routine");
        }
    }
    running_.erase(std::remove_if(running_.begin(), running_.end(), [](const auto& s) { return s->done; }),
                   running_.end());
}

}  // namespace engine
