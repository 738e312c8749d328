/*
 * Searches the engine's registry by component type, skipping objects marked for destruction and,
 * unless asked otherwise, inactive ones.
 */
#pragma once
// Look-ups across every loaded object.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

// Returns the first match in registry order, which destruction can reshuffle, so do not count on
// getting the oldest.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (const auto& go : Engine::Get().objects()) {
        if (go->destroyRequested() || (!includeInactive && !go->activeInHierarchy())) continue;
        if (T* t = go->template GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (const auto& go : Engine::Get().objects()) {
        if (go->destroyRequested() || (!includeInactive && !go->activeInHierarchy())) continue;
        for (T* t : go->template GetComponents<T>()) out.push_back(t);
    }
    return out;
}

}  // namespace engine
