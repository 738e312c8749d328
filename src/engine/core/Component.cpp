/*
 * Connects a component to its game object and to the engine, which does the scheduling. Enabling,
 * coroutines and delayed calls are checked here and then handed to the Engine singleton with this
 * component as the owner. The component itself keeps only its flags and a table of named
 * operations, which the Invoke overloads without a function argument read.
 */
#include "engine/core/Component.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"

namespace engine {

Component::~Component() = default;

// Reaching one of these empty bodies tells the engine to drop this component from that phase,
// which saves a virtual call per frame.
void Component::Update() { Engine::Get().SkipPhase(this, Engine::kUpdatePhase); }
void Component::FixedUpdate() { Engine::Get().SkipPhase(this, Engine::kFixedPhase); }
void Component::LateUpdate() { Engine::Get().SkipPhase(this, Engine::kLatePhase); }

// The static empty string gives a component without an object something lasting to return by
// reference; tag() and CompareTag() have no such fallback and need an object.
const std::string& Component::name() const {
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& t) const { return gameObject_->CompareTag(t); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

// The flag changes before the engine is told, so code reached from these calls already sees the
// new value. The engine hears of every real change, but activation or deactivation follows only
// for an awoken component on an active object with no destruction pending. Testing awoken_ first
// keeps gameObject_ from being read before Awake.
void Component::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Engine::Get().ComponentEnabledChanged(this);
    if (!awoken_ || !gameObject_->activeInHierarchy() || destroyRequested_) return;
    if (value) Engine::Get().ComponentActivated(this);
    else Engine::Get().ComponentDeactivated(this);
}

// Refusal still returns a handle with a state object behind it, so callers need no special case
// for a null state. The routine passed in is discarded without being started.
Coroutine Component::StartCoroutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the the game object '" + name() + "' is inactive!");
        return Coroutine(std::make_shared<CoroutineState>(CoroutineState{{}, nullptr, nullptr, true, false, false}));
    }
    return Engine::Get().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& c) { Engine::Get().routines().Stop(c.state()); }

void Component::StopAllCoroutines() { Engine::Get().routines().StopAll(this); }

void Component::BindOperation(const std::string& n, std::function<void()> op) { operations_[n] = std::move(op); }

bool Component::HasOperation(const std::string& n) const { return operations_.count(n) != 0; }

// An unknown name gives false without logging, unlike Invoke. The copy keeps the running function
// alive if BindOperation replaces its table entry meanwhile.
bool Component::CallOperation(const std::string& n) {
    auto it = operations_.find(n);
    if (it == operations_.end()) return false;
    auto op = it->second;  // the operation may rebind itself
    op();
    return true;
}

// The name is looked up now, not when the delay ends, so an operation must be bound before it is
// scheduled. The -1 takes the place where InvokeRepeating passes its rate.
void Component::Invoke(const std::string& n, float delay) {
    auto it = operations_.find(n);
    if (it == operations_.end()) {
        Debug::LogError("Trying to Invoke method: " + name() + "." + n + " couldn't be called.");
        return;
    }
    Engine::Get().ScheduleInvoke(this, n, delay, -1.0f, it->second);
}

// The name needs no binding here and is not added to operations_; it labels the call for
// CancelInvoke and IsInvoking.
void Component::Invoke(const std::string& n, float delay, std::function<void()> op) {
    Engine::Get().ScheduleInvoke(this, n, delay, -1.0f, std::move(op));
}

void Component::InvokeRepeating(const std::string& n, float delay, float rate) {
    auto it = operations_.find(n);
    if (it == operations_.end()) {
        Debug::LogError("Trying to Invoke method: " + name() + "." + n + " couldn't be called.");
        return;
    }
    Engine::Get().ScheduleInvoke(this, n, delay, rate, it->second);
}

void Component::InvokeRepeating(const std::string& n, float delay, float rate, std::function<void()> op) {
    Engine::Get().ScheduleInvoke(this, n, delay, rate, std::move(op));
}

// A null name means every scheduled call of this component; a pointer limits it to that name.
void Component::CancelInvoke() { Engine::Get().CancelInvokes(this, nullptr); }
void Component::CancelInvoke(const std::string& n) { Engine::Get().CancelInvokes(this, &n); }
bool Component::IsInvoking() const { return Engine::Get().HasInvoke(this, nullptr); }
bool Component::IsInvoking(const std::string& n) const { return Engine::Get().HasInvoke(this, &n); }

void Component::DestroyNow() {
    if (!gameObject_) return;
    if (dynamic_cast<Transform*>(this)) {
        Debug::LogError("Can't destroy the transform of '" + name() + "'; destroy its object instead.");
        // Clearing the request keeps the surviving transform usable, since setEnabled stops short
        // of activation while it is set.
        destroyRequested_ = false;
        return;
    }
    gameObject_->RemoveComponentNow(this);
}

}  // namespace engine
