/*
 * Drives the object model from one shared engine: Frame advances the clocks, runs server hooks and
 * component passes, and ends by deleting what RequestDestroy queued. Components enter live_ on
 * first activation, and the passes read the parallel liveSkips_ bytes to decide whom to call, so
 * the two vectors must change together. Destruction leaves null holes in live_, which
 * FlushDestroyed closes after the passes, because indices must stay put while ForEachLive walks.
 * Start calls and named calls wait in lists of their own for fixed points of the frame.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Beside the phase flags in liveSkips_: the component is disabled.
constexpr std::uint8_t kDisabledFlag = 8;
}  // namespace

Engine& Engine::Get() {
    static Engine engine;
    return engine;
}

// Whatever fn throws is logged and dropped, so the caller carries on and gets no sign of the
// failure.
void Engine::Guard(const char* where, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogException(e.what(), where);
    } catch (...) {
        Debug::LogException("unknown exception", where);
    }
}

template <class F>
void Engine::ForEachLive(F&& f, std::uint8_t phase) {
    const std::size_t n = live_.size();  // components woken during the pass wait for the next one
    // The flags sit side by side: most components have nothing for a phase and are passed over
    // without touching their memory, eight at a time where all eight have nothing.
    const std::uint8_t skip = phase | kDisabledFlag;
    // The multiplication copies skip into all eight bytes: for kUpdatePhase skip is 2 | 8 = 10,
    // giving 0x0a0a0a0a0a0a0a0a.
    const std::uint64_t skipBytes = 0x0101010101010101ull * skip;
    for (std::size_t i = 0; i < n; ++i) {
        while (i + 8 <= n) {
            std::uint64_t flags;
            // memcpy allows a read at any offset, since i need not be a multiple of eight here.
            std::memcpy(&flags, liveSkips_.data() + i, sizeof flags);
            const std::uint64_t hits = flags & skipBytes;
            // Looks for a zero byte, meaning a component with no reason to be skipped. Subtracting
            // 1 sets the top bit of a zero byte, and ~hits drops bytes that had it set already.
            // Eight bytes of 2, 8 or 10 give 0 and the block is skipped; one 0 among them stops
            // the loop.
            const bool someRun = ((hits - 0x0101010101010101ull) & ~hits & 0x8080808080808080ull) != 0;
            if (someRun) break;
            i += 8;
        }
        if (i >= n) break;
        // The block test says only that one of the eight may run, so each is still checked alone.
        if (liveSkips_[i] & skip) continue;
        Component* c = live_[i];
        // Holes carry kAllPhases (7), which a pass with phase 0 and skip 8 does not filter out, so
        // the null test is needed. Pending destruction and hierarchy state are not in the flags at
        // all.
        if (!c || !c->enabled_ || c->destroyRequested_ || !c->gameObject_->activeInHierarchy_) continue;
        try {
            f(c);
        } catch (const std::exception& e) {
            Debug::LogException(e.what(), c->name().c_str());
        } catch (...) {
            Debug::LogException("unknown exception", c->name().c_str());
        }
    }
}

std::size_t Engine::liveComponentCount() const {
    return static_cast<std::size_t>(std::count_if(live_.begin(), live_.end(), [](Component* c) { return c != nullptr; }));
}

// Adding a server twice has no effect. The stable sort keeps servers of equal order() in the order
// they were added, and order() is read only here, so a later change to it goes unnoticed until the
// next add. Frame iterates servers_ directly, so hooks must not add or remove servers.
void Engine::AddServer(EngineServer* s) {
    if (std::find(servers_.begin(), servers_.end(), s) != servers_.end()) return;
    servers_.push_back(s);
    std::stable_sort(servers_.begin(), servers_.end(),
                     [](EngineServer* a, EngineServer* b) { return a->order() < b->order(); });
}

void Engine::RemoveServer(EngineServer* s) { servers_.erase(std::remove(servers_.begin(), servers_.end(), s), servers_.end()); }

// registryIndex_ must equal the object's position in objects_; ForgetObject relies on it to avoid
// a search.
void Engine::RegisterObject(std::unique_ptr<GameObject> go) {
    go->registryIndex_ = static_cast<int>(objects_.size());
    objects_.push_back(std::move(go));
}

// Removes by swapping with the last entry: with five objects, forgetting index 1 moves the one at
// 4 into its place. The order of objects_ is therefore not creation order once something has been
// destroyed.
void Engine::ForgetObject(GameObject* go) {
    int i = go->registryIndex_;
    if (i < 0 || i >= static_cast<int>(objects_.size()) || objects_[i].get() != go) return;
    // Held here so that the destructor runs only after the registry is consistent again.
    std::unique_ptr<GameObject> owned = std::move(objects_[i]);
    if (i != static_cast<int>(objects_.size()) - 1) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->registryIndex_ = i;
    }
    objects_.pop_back();
    constructed_.erase(std::remove(constructed_.begin(), constructed_.end(), go), constructed_.end());
    owned->registryIndex_ = -1;
    // owned is deleted here
}

// Phase bits are only ever added for a component, and compaction carries them along, so a skipped
// phase stays skipped while it is in live_.
void Engine::SkipPhase(const Component* c, Phase phase) {
    const int i = c->liveIndex_;
    if (i >= 0 && i < static_cast<int>(live_.size()) && live_[i] == c) liveSkips_[i] |= phase;
}

void Engine::ComponentEnabledChanged(const Component* c) {
    const int i = c->liveIndex_;
    if (i < 0 || i >= static_cast<int>(live_.size()) || live_[i] != c) return;
    if (c->enabled_) liveSkips_[i] &= static_cast<std::uint8_t>(~kDisabledFlag);
    else liveSkips_[i] |= kDisabledFlag;
}

// Runs Awake once, then OnEnable each time the component turns active and enabled, and queues
// Start for later. A disabled component still gets Awake, but neither of the others.
void Engine::ComponentActivated(Component* c) {
    if (!c->awoken_) {
        // Set before Awake runs, so an activation from inside Awake cannot call it a second time.
        c->awoken_ = true;
        c->liveIndex_ = static_cast<int>(live_.size());
        live_.push_back(c);
        liveSkips_.push_back(c->enabled_ ? 0 : kDisabledFlag);
        Guard(c->name().c_str(), [c] { c->Awake(); });
        // Awake may have switched off its own object or asked for destruction; OnEnable must not
        // follow then.
        if (c->destroyRequested_ || !c->gameObject_->activeInHierarchy_) return;
    }
    if (c->enabled_ && !c->onEnableCalled_) {
        c->onEnableCalled_ = true;
        Guard(c->name().c_str(), [c] { c->OnEnable(); });
        if (!c->started_ && !c->queuedToStart_) {
            c->queuedToStart_ = true;
            toStart_.push_back(c);
        }
    }
}

// onEnableCalled_ pairs the two handlers: OnDisable runs only after an OnEnable, and not twice in
// a row.
void Engine::ComponentDeactivated(Component* c) {
    if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        Guard(c->name().c_str(), [c] { c->OnDisable(); });
    }
}

// Drops the engine's own references to c, its routines, named calls, pass entry and queued Start,
// and must run before c is deleted.
void Engine::ComponentDestroyed(Component* c) {
    routines_.StopAll(c);
    CancelInvokes(c, nullptr);
    if (c->liveIndex_ >= 0 && c->liveIndex_ < static_cast<int>(live_.size()) && live_[c->liveIndex_] == c) {
        // The slot is emptied, not erased, because a ForEachLive pass may be walking live_ and
        // other components hold their indices.
        live_[c->liveIndex_] = nullptr;
        liveSkips_[c->liveIndex_] = kAllPhases;
        ++liveHoles_;
    }
    c->liveIndex_ = -1;
    if (c->queuedToStart_) toStart_.erase(std::remove(toStart_.begin(), toStart_.end(), c), toStart_.end());
    c->queuedToStart_ = false;
}

// Marks now and deletes later in FlushDestroyed. A repeated request is ignored once the mark is
// set; with a positive delay nothing is marked until the time is up.
void Engine::RequestDestroy(Object* obj, float delay) {
    if (!obj || obj->destroyRequested_) return;
    if (delay > 0.0f) {
        delayedDestroys_.push_back({obj->life(), delay});
        return;
    }
    obj->destroyRequested_ = true;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        // Children go with their parent; mark them so handles to them read null at once.
        std::vector<Transform*> stack(go->transform_->children_.begin(), go->transform_->children_.end());
        // Walks the subtree with an explicit stack. Only obj itself is queued, since its
        // DestroyNow takes the descendants along.
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject_->destroyRequested_ = true;
            for (auto& comp : t->gameObject_->components_) comp->destroyRequested_ = true;
            stack.insert(stack.end(), t->children_.begin(), t->children_.end());
        }
        for (auto& comp : go->components_) comp->destroyRequested_ = true;
    }
    destroyQueue_.push_back(obj);
}

void Engine::DestroyImmediately(Object* obj) {
    if (!obj) return;
    destroyQueue_.erase(std::remove(destroyQueue_.begin(), destroyQueue_.end(), obj), destroyQueue_.end());
    obj->DestroyNow();
}

void Engine::FlushDestroyed() {
    // Destroying may queue more (OnDestroy handlers); loop until quiet.
    while (!destroyQueue_.empty()) {
        // Destroying one entry may delete another in the batch, such as a child queued before its
        // parent was, so each is reached through its life record and checked just before use.
        std::vector<std::shared_ptr<ObjectLife>> batch;
        batch.reserve(destroyQueue_.size());
        for (Object* o : destroyQueue_) batch.push_back(o->life());
        destroyQueue_.clear();
        for (auto& life : batch)
            if (life->object) life->object->DestroyNow();
    }
    // Compacts only when holes are many and more than half of the list: 65 holes among 129 entries
    // qualify (130 > 129), among 130 they do not. Wake order is kept, and each moved component
    // gets its new index.
    if (liveHoles_ > 64 && liveHoles_ * 2 > static_cast<int>(live_.size())) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < live_.size(); ++i) {
            if (!live_[i]) continue;
            live_[kept] = live_[i];
            liveSkips_[kept] = liveSkips_[i];
            live_[kept]->liveIndex_ = static_cast<int>(kept);
            ++kept;
        }
        live_.resize(kept);
        liveSkips_.resize(kept);
        liveHoles_ = 0;
    }
}

void Engine::BeginConstruction() { ++constructionDepth_; }

void Engine::NoteConstructed(GameObject* go) { constructed_.push_back(go); }

// Only the outermost scope wakes objects; inner ones just lower the depth.
void Engine::EndConstruction() {
    if (--constructionDepth_ > 0) return;
    std::vector<GameObject*> built;
    // Emptied before anything wakes, so a scope opened from an Awake handler collects into a fresh
    // list.
    built.swap(constructed_);
    std::vector<std::shared_ptr<ObjectLife>> lives;
    lives.reserve(built.size());
    for (GameObject* go : built) {
        lives.push_back(go->life());
        // Cleared for the whole batch first, because RefreshActive walks into children and would
        // leave a child that is still pending inactive.
        go->pendingConstruction_ = false;
    }
    for (std::size_t i = 0; i < built.size(); ++i) {
        if (!lives[i]->object) continue;
        GameObject* go = built[i];
        GameObject* parent = go->ParentObjectInternal();
        // Subtrees wake from their top; RefreshActive walks down.
        bool parentWasBuilt = parent && std::find(built.begin(), built.end(), parent) != built.end();
        if (!parentWasBuilt) go->RefreshActive();
    }
}

// Between frames frameCount() already names the next frame, hence the minus one. A call set during
// frame 10 and one set just after it both get stamp 10 and begin to count in frame 11.
long long Engine::frameStamp() const { return inFrame_ ? Time::frameCount() : Time::frameCount() - 1; }

void Engine::ScheduleInvoke(Component* owner, const std::string& name, float delay, float rate, std::function<void()> op) {
    invokes_.push_back({owner, owner->life(), name, delay, rate, frameStamp(), std::move(op)});
}

// Entries are only flagged, since StepInvokes may be walking the list; it erases them at the end
// of its pass. A null name matches all of the owner's calls.
void Engine::CancelInvokes(const Component* owner, const std::string* name) {
    for (auto& inv : invokes_)
        if (inv.owner == owner && (!name || inv.name == *name)) inv.cancelled = true;
}

bool Engine::HasInvoke(const Component* owner, const std::string* name) const {
    for (const auto& inv : invokes_)
        if (!inv.cancelled && inv.owner == owner && (!name || inv.name == *name)) return true;
    return false;
}

void Engine::StepInvokes() {
    if (Time::timeScale() == 0.0f) return;  // named calls wait while the game is paused
    const float dt = Time::deltaTime();
    // Calls scheduled by the ones running now lie beyond n and wait for the next pass.
    const std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled) continue;
        if (!invokes_[i].life->object || invokes_[i].life->object->destroyRequested()) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (invokes_[i].frameSet >= Time::frameCount()) continue;
        invokes_[i].remaining -= dt;
        if (invokes_[i].remaining > 0.0f) continue;
        std::function<void()> op = invokes_[i].op;  // the list may grow while it runs
        // A repeating call adds its rate to what is left, so overshoot carries over: with rate
        // 0.5, a remainder of -0.01 becomes 0.49. The small floor keeps a rate of zero moving
        // forward, and a call runs at most once per pass.
        if (invokes_[i].rate < 0.0f) invokes_[i].cancelled = true;
        else invokes_[i].remaining += std::max(invokes_[i].rate, 1e-4f);
        Guard(invokes_[i].name.c_str(), op);
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const Invocation& i) { return i.cancelled; }),
                   invokes_.end());
}

// Starts queued while the batch runs go to the emptied toStart_ and wait for the next call of this
// method.
void Engine::RunStarts() {
    if (toStart_.empty()) return;
    std::vector<Component*> batch;
    batch.swap(toStart_);
    for (Component* c : batch) {
        c->queuedToStart_ = false;
        if (c->started_ || c->destroyRequested_) continue;
        // Disabled since it was queued: enabling it again queues it anew.
        if (!c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;
        c->started_ = true;
        Guard(c->name().c_str(), [c] { c->Start(); });
    }
}

void Engine::RunFixedSteps() {
    // The cap limits how many steps one long frame can cause. The rest stays for later: a frame of
    // 0.04 s with a step of 1/60 runs two steps and keeps about 0.0067 s.
    fixedAccumulator_ += std::min(Time::deltaTime_, Time::maximumDeltaTime_);
    const float step = Time::fixedDeltaTime_;
    while (fixedAccumulator_ >= step) {
        fixedAccumulator_ -= step;
        Time::inFixed_ = true;
        ++fixedSteps_;
        Time::fixedTime_ += step;
        // Components queued before this step get Start ahead of its FixedUpdate pass.
        RunStarts();
        ForEachLive([](Component* c) { c->FixedUpdate(); }, kFixedPhase);
        for (EngineServer* s : servers_) Guard("server fixed step", [s, step] { s->OnFixedStep(step); });
        routines_.Step(RoutinePhase::Fixed);
        Time::inFixed_ = false;
    }
}

void Engine::Frame(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    Time::unscaledDeltaTime_ = dt;
    Time::deltaTime_ = dt * Time::timeScale_;
    Time::unscaledTime_ += dt;
    Time::time_ += Time::deltaTime_;

    // From here frameStamp() reports the running frame, so waits begun by scene loads count from
    // it.
    inFrame_ = true;
    SceneManager::ProcessOperations();
    for (EngineServer* s : servers_) Guard("server frame start", [s] { s->OnFrameStart(); });

    // Delayed destruction counts game time.
    for (auto& d : delayedDestroys_) {
        d.remaining -= Time::deltaTime_;
        // The zero delay matters: a positive one would append to the list being iterated. The
        // object goes at the end of this same frame.
        if (d.remaining <= 0.0f && d.life->object) RequestDestroy(d.life->object, 0.0f);
    }
    delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                          [](const DelayedDestroy& d) { return d.remaining <= 0.0f || !d.life->object; }),
                           delayedDestroys_.end());

    RunFixedSteps();
    for (EngineServer* s : servers_) Guard("server after fixed steps", [s] { s->OnAfterFixedSteps(); });
    // Needed besides the call in RunFixedSteps, as a frame may have no fixed step, and the steps
    // may have queued new components.
    RunStarts();
    ForEachLive([](Component* c) { c->Update(); }, kUpdatePhase);
    routines_.Step(RoutinePhase::AfterUpdate);
    StepInvokes();
    for (EngineServer* s : servers_) Guard("server after update", [s] { s->OnAfterUpdate(); });
    ForEachLive([](Component* c) { c->LateUpdate(); }, kLatePhase);
    for (EngineServer* s : servers_) Guard("server render", [s] { s->OnRender(); });
    routines_.Step(RoutinePhase::EndOfFrame);
    for (EngineServer* s : servers_) Guard("server frame end", [s] { s->OnFrameEnd(); });
    // Last, so that requests made in any pass of this frame are carried out once no pass is
    // walking live_.
    FlushDestroyed();
    ++Time::frameCount_;
    inFrame_ = false;
}

// Quit is tested before each frame, so the frame that requests it still completes.
void Engine::RunFrames(int count, float dt) {
    for (int i = 0; i < count && !Application::quitRequested(); ++i) Frame(dt);
}

// No phase is given, so components that skip update phases are still told; disabled ones are not.
void Engine::SetFocus(bool focused) {
    Application::focused_ = focused;
    ForEachLive([focused](Component* c) { c->OnApplicationFocus(focused); });
}

void Engine::SetPaused(bool paused) {
    ForEachLive([paused](Component* c) { c->OnApplicationPause(paused); });
}

void Engine::DispatchOnGUI() {
    ForEachLive([](Component* c) { c->OnGUI(); });
}

void Engine::Reset() {
    SceneManager::Reset();
    // Whatever is left (objects created with no scene) goes too.
    while (!objects_.empty()) {
        // Climbing to the top lets one DestroyNow remove a whole tree, after which objects_ is
        // shorter.
        GameObject* go = objects_.back().get();
        while (go->ParentObjectInternal()) go = go->ParentObjectInternal();
        go->DestroyNow();
    }
    // Cleared only after the objects are gone, as their destruction still looks into these lists.
    routines_.Clear();
    invokes_.clear();
    destroyQueue_.clear();
    delayedDestroys_.clear();
    live_.clear();
    liveSkips_.clear();
    toStart_.clear();
    constructed_.clear();
    liveHoles_ = 0;
    constructionDepth_ = 0;
    fixedAccumulator_ = 0.0f;
    fixedSteps_ = 0;
    Time::Reset();
    Application::ClearQuit();
}

// With these defaults the cap on a frame's time allows about twenty fixed steps per frame.
void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0.0f;
    timeScale_ = 1.0f;
    fixedDeltaTime_ = 1.0f / 60.0f;
    time_ = unscaledTime_ = fixedTime_ = 0.0f;
    maximumDeltaTime_ = 1.0f / 3.0f;
    frameCount_ = 0;
    inFixed_ = false;
}

}  // namespace engine
