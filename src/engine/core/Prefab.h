#pragma once
// Templates: factories that build a fresh object tree each time they are instantiated.
#include <functional>
#include <string>

#include "engine/math/Quaternion.h"

namespace engine {

class GameObject;
class Transform;

class Prefab {
public:
    using Builder = std::function<GameObject*(Transform* parent)>;
    Prefab() = default;
    Prefab(std::string name, Builder b) : name_(std::move(name)), builder_(std::move(b)) {}

    const std::string& name() const { return name_; }
    explicit operator bool() const { return static_cast<bool>(builder_); }

    // Builds under parent (or as a root of the current scene). Components wake only when the whole
    // tree is built, so they see their configured fields in Awake.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    GameObject* Instantiate(Vector3 position, Quaternion rotation, Transform* parent = nullptr) const;

private:
    std::string name_;
    Builder builder_;
};

// Holds back Awake/OnEnable of objects created inside it until it closes, like loading one asset.
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

}  // namespace engine
