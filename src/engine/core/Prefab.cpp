/*
 * Runs a template's builder inside a construction scope, so that the new tree is complete, and in
 * the second overload also placed, before its components wake; a template without a builder logs
 * an error and yields null.
 */
#include "engine/core/Prefab.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

ConstructionScope::ConstructionScope() { Engine::Get().BeginConstruction(); }
ConstructionScope::~ConstructionScope() { Engine::Get().EndConstruction(); }

GameObject* Prefab::Instantiate(Transform* parent) const {
    if (!builder_) {
        Debug::LogError("The template you want to instantiate is empty.");
        return nullptr;
    }
    ConstructionScope scope;
    return builder_(parent);
}

GameObject* Prefab::Instantiate(Vector3 position, Quaternion rotation, Transform* parent) const {
    if (!builder_) {
        Debug::LogError("The template you want to instantiate is empty.");
        return nullptr;
    }
    ConstructionScope scope;
    GameObject* go = builder_(parent);
    // Placed after building, so this pose replaces the one the builder set.
    if (go) go->transform()->SetPositionAndRotation(position, rotation);
    return go;
}

}  // namespace engine
