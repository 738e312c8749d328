/*
 * Ties components to a place in the scene tree and finds them again by type. Objects are created
 * through Create or CreateWith only, and AddComponent gives them behaviour. The look-up templates
 * test each component with a dynamic cast, and reach parents and children through small
 * non-template helpers. Nearly all state is private but open to the engine and scene classes,
 * which keep registry, hierarchy and flags in step.
 */
#pragma once
// A named node of a scene: a transform, a list of components, an active flag, a tag and a layer.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Scene;

// Owns its components, while the engine's registry owns the object; the pointers handed out by
// Create and the look-ups are borrowed.
class GameObject final : public Object {
public:
    // Creates an object under parent, or as a root of the scene being built (the active scene
    // otherwise). TTransform lets UI objects carry a rectangle transform.
    template <class TTransform = Transform>
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr) {
        return CreateWith(std::move(name), std::make_unique<TTransform>(), parent);
    }
    static GameObject* CreateWith(std::string name, std::unique_ptr<Transform> transform, Transform* parent);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    // Setting the same layer again leaves the counter alone, so an unchanged LayerChanges() value
    // means no object's layer has changed through here.
    void setLayer(int l) {
        if (l == layer_) return;
        layer_ = l;
        ++layerChanges_;
    }
    // Grows whenever any object changes its layer.
    static unsigned long long LayerChanges() { return layerChanges_; }

    // On an active object Awake runs before this returns, and OnEnable too if the component is
    // enabled, so values they need must come through the constructor arguments. Start follows
    // later in the frame loop. On an inactive object all of them wait for activation.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponentInternal(std::move(c));
        return raw;
    }
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the operation bound under that name on every component that has one.
    void SendMessage(const std::string& operation);

    // Active objects only; "A/B/C" walks down from a root named A.
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

protected:
    // Deletes the object before returning, so the caller must not touch it afterwards.
    void DestroyNow() override;

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    GameObject(std::string name, std::unique_ptr<Transform> transform);
    void AddComponentInternal(std::unique_ptr<Component> c);
    void RefreshActive();
    void SetSceneRecursive(Scene* s);
    void RemoveComponentNow(Component* c);
    // Hierarchy access for the templates below, which must not need Transform complete.
    int ChildCountInternal() const;
    GameObject* ChildObjectInternal(int index) const;
    GameObject* ParentObjectInternal() const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // One counter shared by all objects, not one per object.
    static inline unsigned long long layerChanges_ = 0;
    bool activeSelf_ = true;
    // Derived by RefreshActive from activeSelf_ and the parents; writing it directly would bypass
    // OnEnable and OnDisable.
    bool activeInHierarchy_ = false;
    bool pendingConstruction_ = false;  // built inside a ConstructionScope that is still open
    // Destruction has begun, unlike destroyRequested_, which may be set well before that.
    bool destroyed_ = false;
    Scene* scene_ = nullptr;
    // Borrowed pointer to the first entry of components_, which must therefore stay in place.
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
    // Position in the engine's registry, or -1 while not registered.
    int registryIndex_ = -1;
};

// The cast also matches base classes and interfaces, so asking for a base type returns the first
// component derived from it. The transform is tested first, the rest in the order they were added.
template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

// Searches depth first, this object before its children. An inactive object cuts off its whole
// subtree unless includeInactive is set.
template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0, n = ChildCountInternal(); i < n; ++i)
        if (T* t = ChildObjectInternal(i)->template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

// Results come in the same depth-first order, each child's list being appended whole before the
// next child is searched.
template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (int i = 0, n = ChildCountInternal(); i < n; ++i) {
        auto sub = ChildObjectInternal(i)->template GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

// Begins with this object itself, not its parent, and pays no attention to active flags.
template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->ParentObjectInternal())
        if (T* c = g->template GetComponent<T>()) return c;
    return nullptr;
}

// These forwarders need GameObject to be complete, so they are defined here. gameObject_ is set
// after construction, so a component's constructor must not call them.
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine

#include "engine/core/Transform.h"
