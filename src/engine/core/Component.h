#pragma once
// Behaviour attached to a scene object. The engine calls the phases in this order:
// Awake (on creation) -> OnEnable -> Start (before the first update) -> FixedUpdate / Update /
// LateUpdate each frame -> OnDisable -> OnDestroy.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collision;
class Collider;
class Collision2D;
class Collider2D;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const { return transform_; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Stepped routines. They stop when this component is destroyed or its object deactivated.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& c);
    void StopAllCoroutines();

    // Calls scheduled by operation name, in game time. An operation is either bound once with
    // BindOperation and then named, or handed over together with its name.
    void BindOperation(const std::string& name, std::function<void()> op);
    bool HasOperation(const std::string& name) const;
    bool CallOperation(const std::string& name);
    void Invoke(const std::string& name, float delay);
    void Invoke(const std::string& name, float delay, std::function<void()> op);
    void InvokeRepeating(const std::string& name, float delay, float rate);
    void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> op);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& name) const;

    // Phases; all optional. A component whose Update, FixedUpdate or LateUpdate is still the empty
    // one here is not called for that phase again (so an override that calls its base needs a base
    // class that has one of its own).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnGUI() {}
    // Physics notices, raised by the physics servers.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    // Transform changes that layout or physics follow.
    virtual void OnTransformParentChanged() {}

protected:
    void DestroyNow() override;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, kept here: read on every hot path
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool queuedToStart_ = false;   // waits in the engine's list for its Start
    int liveIndex_ = -1;           // slot in the engine's dispatch list
    std::unordered_map<std::string, std::function<void()>> operations_;
};

}  // namespace engine

#include "engine/core/GameObject.h"
