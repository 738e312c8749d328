#pragma once
// Base of scene objects and components, and the weak handle that notices their destruction.
#include <memory>
#include <string>

namespace engine {

class Object;

struct ObjectLife {
    Object* object = nullptr;
};

class Object {
public:
    Object() : life_(std::make_shared<ObjectLife>(ObjectLife{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->object = nullptr; }

    // Destruction waits for the end of the frame (or delay seconds of game time).
    static void Destroy(Object* obj, float delay = 0.0f);
    static void DestroyImmediate(Object* obj);
    static bool IsValid(const Object* obj) { return obj != nullptr && !obj->destroyRequested_; }

    // True once Destroy was called; the object stays readable until the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }
    const std::shared_ptr<ObjectLife>& life() const { return life_; }

protected:
    virtual void DestroyNow() = 0;
    friend class Engine;
    bool destroyRequested_ = false;

private:
    std::shared_ptr<ObjectLife> life_;
};

// A handle that becomes null when its object is destroyed or destruction was requested.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) {
        if (obj) { life_ = obj->life(); ptr_ = obj; }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const {
        if (!life_ || !life_->object || life_->object->destroyRequested()) return nullptr;
        return ptr_;
    }
    // Like get(), but still returns an object whose destruction is pending this frame.
    T* getEvenIfDying() const { return life_ && life_->object ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator!=(const Ref& o) const { return !(*this == o); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { life_.reset(); ptr_ = nullptr; }

private:
    std::shared_ptr<ObjectLife> life_;
    T* ptr_ = nullptr;
};

}  // namespace engine
