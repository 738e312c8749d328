/*
 * Stores local position, rotation and scale as the source values and derives world values on
 * demand. Setters write the local values and call MarkDirty, which flags the whole subtree; world
 * getters go through UpdateCache, which refreshes stale ancestors first. World-space setters
 * convert through the parent's current world values into local ones. SetParent moves a transform
 * between a parent's child list and its scene's root list, and sibling order is simply the order
 * in that list.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform::~Transform() = default;

unsigned long long Transform::watchedChanges_ = 0;

// Walks the whole subtree even when it is already dirty, because version_ and the watched counter
// have to grow on every change, not just the first since the last read. A node is marked before
// its children, so its hook runs while they are still unmarked.
void Transform::MarkDirty() {
    dirty_ = true;
    hasChanged = true;
    ++version_;
    if (watched_) ++watchedChanges_;
    OnHierarchyChanged();
    for (Transform* c : children_) c->MarkDirty();
}

// Climbs until it meets a clean ancestor, then fills the caches on the way back down. Stopping
// there is right because MarkDirty flags all descendants of a changed node, so a clean node has
// clean ancestors.
void Transform::UpdateCache() const {
    if (!dirty_) return;
    if (parent_) {
        parent_->UpdateCache();
        localToWorld_ = parent_->localToWorld_ * Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        // Normalizing at each level keeps rounding from building up along a deep chain.
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
        lossyScale_ = Vector3::Scale(parent_->lossyScale_, localScale_);
    } else {
        localToWorld_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    dirty_ = false;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateCache();
    return localToWorld_;
}

Vector3 Transform::position() const {
    UpdateCache();
    return localToWorld_.GetPosition();
}

Quaternion Transform::rotation() const {
    UpdateCache();
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    UpdateCache();
    return lossyScale_;
}

void Transform::setLocalPosition(Vector3 p) { localPosition_ = p; MarkDirty(); }
void Transform::setLocalRotation(Quaternion q) { localRotation_ = q.normalized(); MarkDirty(); }
void Transform::setLocalScale(Vector3 s) { localScale_ = s; MarkDirty(); }

void Transform::setPosition(Vector3 p) {
    // Under an unrotated, unscaled parent at (10,0,0), world (12,0,0) is stored as local (2,0,0).
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkDirty();
}

void Transform::setRotation(Quaternion q) {
    // World rotation is parent * local, so the local one is inverse(parent) * world.
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    MarkDirty();
}

// Does the work of both setters with one MarkDirty, so the subtree is walked once and version_
// grows by one.
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    MarkDirty();
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 d = worldPoint - position();
    // A point closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // is.
    if (d.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::Translate(Vector3 delta, bool inWorldSpace) {
    // TransformDirection only rotates, so a local delta of (0,0,1) moves one world unit along
    // forward whatever the scale.
    setPosition(position() + (inWorldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulers, bool inWorldSpace) {
    Quaternion e = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the transform's own axes; on the left, about the world
    // axes.
    if (!inWorldSpace) setLocalRotation(localRotation_ * e);
    else setRotation(e * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, bool inWorldSpace) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (!inWorldSpace) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Turns the offset from the pivot: from (1,0,0), 180 degrees about y through the origin leads
    // to (-1,0,0).
    Vector3 p = point + q * (position() - point);
    SetPositionAndRotation(p, q * rotation());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("Transform child out of bounds: " + std::to_string(index) + " of '" + name() + "'");
        return nullptr;
    }
    return children_[index];
}

// Descends one name per step, taking the first child that matches. Empty parts are skipped, so
// "a//b" equals "a/b", and a path without names gives null rather than this transform.
Transform* Transform::Find(const std::string& path) const {
    const Transform* t = this;
    std::size_t start = 0;
    while (t && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(start, slash - start);
        // For "a/b", start goes 0, 2, 4; 4 is past the size of 3, which ends the loop.
        start = slash + 1;
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->name() == part) { next = c; break; }
        t = next;
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

// A transform counts as its own child here, which is how SetParent also refuses to parent an
// object to itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::RemoveChild(Transform* child) { children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end()); }

static void NotifyParentChanged(Transform* t) {
    for (auto& c : t->gameObject()->components())
        Engine::Guard("OnTransformParentChanged", [&c] { c->OnTransformParentChanged(); });
    // Loops over a copy, since a handler may reparent a child and change the list.
    for (Transform* child : std::vector<Transform*>(t->children())) NotifyParentChanged(child);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError("Can't parent '" + name() + "' under its own child '" + newParent->name() + "'");
        return;
    }
    // World values are taken while the old parent is still linked; after the relink they could no
    // longer be derived.
    Vector3 wp = position(), ws = lossyScale();
    Quaternion wr = rotation();
    GameObject* go = gameObject();
    if (parent_) parent_->RemoveChild(this);
    else if (go->scene_) {
        auto& roots = go->scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
    }
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        go->SetSceneRecursive(newParent->gameObject()->scene_);
    } else {
        // A new root needs a loaded scene to be listed in, so an object without one is moved to
        // the creation target before scene_ is used.
        if (!go->scene_ || !go->scene_->loaded_) go->SetSceneRecursive(SceneManager::CreationTarget());
        go->scene_->roots_.push_back(go);
    }
    if (worldPositionStays) {
        if (parent_) {
            // Reads only the parent's world values, because this transform's own cache is out of
            // date until MarkDirty runs below.
            localPosition_ = parent_->InverseTransformPoint(wp);
            localRotation_ = (Quaternion::Inverse(parent_->rotation()) * wr).normalized();
            Vector3 ps = parent_->lossyScale();
            // World scale 6 under a parent scale of 2 gives 3; under a parent scale near zero it
            // stays 6 instead of blowing up.
            auto div = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
            localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Comes before the notices so that handlers read the new world values.
    MarkDirty();
    NotifyParentChanged(this);
    go->RefreshActive();
}

void Transform::DetachChildren() {
    // SetParent removes each child from children_, so the loop needs its own copy.
    for (Transform* c : std::vector<Transform*>(children_)) c->SetParent(nullptr, true);
}


int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    const GameObject* go = gameObject();
    if (!go->scene_) return 0;
    auto& roots = go->scene_->roots_;
    return static_cast<int>(std::find(roots.begin(), roots.end(), go) - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    // The index refers to the list after removal: in A, B, C, moving A to 1 gives B, A, C, and
    // moving it to 9 clamps to 2 and gives B, C, A.
    auto move = [index](auto& list, auto item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        int i = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + i, item);
    };
    if (parent_) move(parent_->children_, this);
    else if (gameObject()->scene_) move(gameObject()->scene_->roots_, gameObject());
    // Order does not affect world values, so the caches and the children stay untouched and only
    // the change counters and the hook run.
    ++version_;
    if (watched_) ++watchedChanges_;
    OnHierarchyChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

}  // namespace engine
