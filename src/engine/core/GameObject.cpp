/*
 * Builds, activates and tears down objects in the scene tree. CreateWith hands each object to the
 * engine's registry, which owns it, then links it to a parent or a scene's roots. RefreshActive
 * turns changes of the active flags into component activation down the tree, and DestroyNow undoes
 * the links and ends with the registry deleting the object. Handlers called on the way may change
 * the tree themselves, so state is set before they run and checked again after.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform) : name_(std::move(name)) {
    transform_ = transform.get();
    transform_->gameObject_ = this;
    // The transform is a component too, so its own transform_ link has to point at itself.
    transform_->transform_ = transform_;
    transform_->awoken_ = true;  // transforms have no phases
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

// Registers first, then links, then activates, so activation sees the final parent and scene.
// Without a parent, SceneManager::CreationTarget() must supply a scene, as it is dereferenced at
// once.
GameObject* GameObject::CreateWith(std::string name, std::unique_ptr<Transform> transform, Transform* parent) {
    Engine& engine = Engine::Get();
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), std::move(transform)));
    GameObject* go = owned.get();
    engine.RegisterObject(std::move(owned));
    if (parent) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        go->scene_ = parent->gameObject()->scene_;
    } else {
        go->scene_ = SceneManager::CreationTarget();
        go->scene_->roots_.push_back(go);
    }
    if (engine.constructing()) {
        // Inside a construction scope the object stays inactive until EndConstruction wakes the
        // whole batch.
        go->pendingConstruction_ = true;
        engine.NoteConstructed(go);
    } else {
        go->RefreshActive();
    }
    return go;
}

void GameObject::AddComponentInternal(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Both links must be in place before ComponentActivated, which reads gameObject_ and runs
    // Awake.
    raw->gameObject_ = this;
    raw->transform_ = transform_;
    components_.push_back(std::move(c));
    if (activeInHierarchy_) Engine::Get().ComponentActivated(raw);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActive();
}

// Recomputes the effective flag from the object's own flag, the construction state and the parent.
// If it is unchanged the walk stops, as nothing below can differ because of this object:
// SetActive(true) under an inactive parent ends here.
void GameObject::RefreshActive() {
    if (destroyed_) return;
    const GameObject* parent = ParentObjectInternal();
    bool should = activeSelf_ && !pendingConstruction_ && (!parent || parent->activeInHierarchy_);
    if (should == activeInHierarchy_) return;
    activeInHierarchy_ = should;
    Engine& engine = Engine::Get();
    // Keeps a record that outlives this object, so the loop can tell when a handler has destroyed
    // it.
    auto life = this->life();
    // Index loop: Awake may add components.
    for (std::size_t i = 1; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyRequested_) continue;
        if (should) engine.ComponentActivated(c);
        else {
            engine.ComponentDeactivated(c);
            engine.routines().StopAll(c);
        }
        // The nested call has already brought the components to the newer state; going on would
        // undo it.
        if (!life->object || activeInHierarchy_ != should) return;  // a handler changed the state again
    }
    std::vector<Transform*> kids = transform_->children_;
    for (Transform* t : kids) t->gameObject_->RefreshActive();
}

// Changes only the scene pointers; the scenes' roots_ lists are left to the caller.
void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (Transform* t : transform_->children_) t->gameObject_->SetSceneRecursive(s);
}

int GameObject::ChildCountInternal() const { return transform_->childCount(); }
GameObject* GameObject::ChildObjectInternal(int index) const { return transform_->children_[index]->gameObject_; }
GameObject* GameObject::ParentObjectInternal() const {
    return transform_->parent_ ? transform_->parent_->gameObject_ : nullptr;
}

// The order is OnDisable, OnDestroy, removal from the engine's lists, then deletion by the erase.
// OnDestroy is left out for a component that never woke.
void GameObject::RemoveComponentNow(Component* c) {
    Engine& engine = Engine::Get();
    engine.ComponentDeactivated(c);
    if (c->awoken_) Engine::Guard(name_.c_str(), [c] { c->OnDestroy(); });
    engine.ComponentDestroyed(c);
    auto it = std::find_if(components_.begin(), components_.end(), [c](const auto& p) { return p.get() == c; });
    if (it != components_.end()) components_.erase(it);
}

void GameObject::DestroyNow() {
    if (destroyed_) return;
    // Set first, so a handler that destroys this object again or toggles it returns at once.
    destroyed_ = true;
    destroyRequested_ = true;
    Engine& engine = Engine::Get();
    // A copy, because each child removes itself from children_ as it goes. Children are fully
    // destroyed before their parent's handlers run.
    std::vector<Transform*> kids = transform_->children_;
    for (Transform* t : kids) t->gameObject_->DestroyNow();
    if (activeInHierarchy_) {
        activeInHierarchy_ = false;
        for (std::size_t i = 1; i < components_.size(); ++i) engine.ComponentDeactivated(components_[i].get());
    }
    // Runs backwards, so later components go first, and stops before the transform at 0: with
    // three entries it visits 2, then 1.
    for (std::size_t i = components_.size(); i-- > 1;) {
        Component* c = components_[i].get();
        c->destroyRequested_ = true;
        if (c->awoken_) Engine::Guard(name_.c_str(), [c] { c->OnDestroy(); });
        engine.ComponentDestroyed(c);
    }
    transform_->destroyRequested_ = true;
    if (transform_->parent_) {
        transform_->parent_->RemoveChild(transform_);
        transform_->parent_ = nullptr;
    } else if (scene_) {
        auto& roots = scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    engine.ForgetObject(this);  // deletes this
}

// Reaches disabled components and inactive objects too, since only HasOperation decides.
void GameObject::SendMessage(const std::string& operation) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->HasOperation(operation)) Engine::Guard(operation.c_str(), [c, &operation] { c->CallOperation(operation); });
    }
}

// Empty pieces are dropped: "/A//B/" gives "A" and "B", and "/" gives nothing.
static std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    const auto& all = Engine::Get().objects();
    if (nameOrPath.find('/') == std::string::npos) {
        for (const auto& go : all)
            if (go->activeInHierarchy_ && !go->destroyRequested_ && go->name_ == nameOrPath) return go.get();
        return nullptr;
    }
    auto parts = SplitPath(nameOrPath);
    if (parts.empty()) return nullptr;
    // A leading slash ties the first name to a root; "A/B" may begin at any active object named A,
    // at any depth.
    bool absolute = nameOrPath[0] == '/';
    for (const auto& go : all) {
        if (go->name_ != parts[0] || !go->activeInHierarchy_ || go->destroyRequested_) continue;
        if (absolute && go->transform_->parent_) continue;
        Transform* t = go->transform_;
        // If the walk fails, the outer loop tries the next object with the same first name.
        for (std::size_t i = 1; i < parts.size() && t; ++i) t = t->Find(parts[i]);
        if (t && t->gameObject_->activeInHierarchy_) return t->gameObject_;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (const auto& go : Engine::Get().objects())
        if (go->activeInHierarchy_ && !go->destroyRequested_ && go->tag_ == tag) return go.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (const auto& go : Engine::Get().objects())
        if (go->activeInHierarchy_ && !go->destroyRequested_ && go->tag_ == tag) out.push_back(go.get());
    return out;
}

}  // namespace engine
