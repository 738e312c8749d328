#pragma once
// The three kinds of single instance the game's services use.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace org::quorvel::framework {

// Created on the first call of Instance() and kept for the process.
template <class T>
class LazySingleton {
public:
    static T& Instance() {
        if (!instance_) instance_.reset(new T());
        return *instance_;
    }
    // Tests start from a fresh object.
    static void ResetInstance() { instance_.reset(); }

protected:
    LazySingleton() = default;

private:
    static inline std::unique_ptr<T> instance_;
};

// A component that survives scene loads; a later copy destroys its own scene object.
template <class T>
class PersistentSingleton {
public:
    static T* Instance() { return instance_; }

protected:
    // Call on creation; false means this copy lost and its object is going away.
    static bool ClaimInstance(T* self) {
        if (instance_ && instance_ != self) {
            engine::Object::Destroy(self->gameObject());
            return false;
        }
        instance_ = self;
        engine::SceneManager::DontDestroyOnLoad(self->gameObject());
        return true;
    }
    static void ReleaseInstance(T* self) {
        if (instance_ == self) instance_ = nullptr;
    }

private:
    static inline T* instance_ = nullptr;
};

// A per-scene component: the last one created wins.
template <class T>
class SceneSingleton {
public:
    static T* Instance() { return instance_; }

protected:
    static void StoreInstance(T* self) { instance_ = self; }
    static void ReleaseInstance(T* self) {
        if (instance_ == self) instance_ = nullptr;
    }

private:
    static inline T* instance_ = nullptr;
};

}  // namespace org::quorvel::framework
