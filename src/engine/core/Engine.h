#pragma once
// The frame loop. One Frame() runs, in order: queued scene loads, servers' frame start, the fixed
// steps (FixedUpdate, physics, WaitForFixedUpdate), Start of new components, Update, routines and
// named calls, LateUpdate, rendering, WaitForEndOfFrame, then deferred destruction.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
class GameObject;
class Object;

// A subsystem that hooks into the frame (physics, rendering, input, audio).
class EngineServer {
public:
    virtual ~EngineServer() = default;
    virtual void OnFrameStart() {}
    virtual void OnFixedStep(float /*dt*/) {}
    // After the frame's fixed steps (none on some frames), before Start and Update.
    virtual void OnAfterFixedSteps() {}
    virtual void OnAfterUpdate() {}
    virtual void OnRender() {}
    virtual void OnFrameEnd() {}
    // Lower runs first within each hook.
    virtual int order() const { return 0; }
};

class Engine {
public:
    static Engine& Get();

    // One frame of dt seconds of real time.
    void Frame(float dt);
    void RunFrames(int count, float dt = 1.0f / 60.0f);
    // Destroys every object and scene and resets the clocks; servers stay.
    void Reset();

    void AddServer(EngineServer* s);
    void RemoveServer(EngineServer* s);

    void SetFocus(bool focused);
    void SetPaused(bool paused);
    void DispatchOnGUI();

    RoutineScheduler& routines() { return routines_; }
    long long fixedStepCount() const { return fixedSteps_; }
    // The frame a wait begun now counts from: the running frame, or the last one between frames.
    long long frameStamp() const;
    // Game time not yet simulated by a fixed step, in [0, fixedDeltaTime).
    float fixedStepRemainder() const { return fixedAccumulator_; }
    std::size_t objectCount() const { return objects_.size(); }
    std::size_t liveComponentCount() const;

    // Internal hooks used by the object model.
    void RegisterObject(std::unique_ptr<GameObject> go);
    void RequestDestroy(Object* obj, float delay);
    void DestroyImmediately(Object* obj);
    void ComponentActivated(Component* c);
    void ComponentDeactivated(Component* c);
    void ComponentDestroyed(Component* c);
    // A phase the component has nothing for (its empty base method ran): the passes skip it from now.
    enum Phase : std::uint8_t { kFixedPhase = 1, kUpdatePhase = 2, kLatePhase = 4, kAllPhases = 7 };
    void SkipPhase(const Component* c, Phase phase);
    // Mirrors the component's enabled flag beside the phase flags, so passes skip disabled ones
    // without touching their memory.
    void ComponentEnabledChanged(const Component* c);
    void ScheduleInvoke(Component* owner, const std::string& name, float delay, float rate, std::function<void()> op);
    void CancelInvokes(const Component* owner, const std::string* name);
    bool HasInvoke(const Component* owner, const std::string* name) const;
    bool constructing() const { return constructionDepth_ > 0; }
    void BeginConstruction();
    void EndConstruction();
    void NoteConstructed(GameObject* go);
    void ForgetObject(GameObject* go);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // Runs fn and reports an escaping exception to the platform log instead of unwinding the frame.
    static void Guard(const char* where, const std::function<void()>& fn);

private:
    Engine() = default;
    void RunStarts();
    void RunFixedSteps();
    void StepInvokes();
    void FlushDestroyed();
    // Calls f on every awake, enabled and active component in wake order, except those that skip phase.
    template <class F> void ForEachLive(F&& f, std::uint8_t phase = 0);

    struct Invocation {
        Component* owner;
        std::shared_ptr<struct ObjectLife> life;
        std::string name;
        float remaining;
        float rate;  // < 0: once
        long long frameSet;
        std::function<void()> op;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        std::shared_ptr<struct ObjectLife> life;
        float remaining;
    };

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> live_;       // awake components in wake order; holes are null
    std::vector<std::uint8_t> liveSkips_;  // beside live_: the phases each has nothing for
    std::vector<Component*> toStart_;
    std::vector<Object*> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Invocation> invokes_;
    std::vector<EngineServer*> servers_;
    std::vector<GameObject*> constructed_;
    RoutineScheduler routines_;
    int constructionDepth_ = 0;
    bool inFrame_ = false;
    int liveHoles_ = 0;
    float fixedAccumulator_ = 0.0f;
    long long fixedSteps_ = 0;
};

}  // namespace engine
