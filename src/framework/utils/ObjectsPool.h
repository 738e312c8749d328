#pragma once
// A first-in, first-out pool of scene objects cloned from one template. Pop activates, Push
// deactivates (when auto-disable is on) and queues the element at the back.
#include <deque>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework::utils {

template <class T>
class ObjectsPool {
public:
    ObjectsPool() = default;

    // capacity clones, all returned deactivated whatever autoDisable says.
    static ObjectsPool NewInstance(int capacity, engine::Prefab prefab, engine::Transform* parent,
                                   bool autoDisable = true) {
        ObjectsPool pool;
        pool._prefab = std::move(prefab);
        pool._parent = engine::Ref<engine::Transform>(parent);
        pool._autoDisable = true;
        for (int i = 0; i < capacity; ++i) {
            if (T* e = pool.Clone()) pool.Push(e);
        }
        pool._autoDisable = autoDisable;
        return pool;
    }

    // The oldest idle element, or a new clone when none is idle; activated either way.
    T* Pop() {
        T* e = nullptr;
        while (!_list.empty() && !e) {
            e = _list.front().get();  // skips elements destroyed while idle
            _list.pop_front();
        }
        if (!e) e = Clone();
        if (!e) return nullptr;
        e->gameObject()->SetActive(true);
        return e;
    }

    void Push(T* element) {
        if (!element) {
            Log::E("ObjectsPool.Push", "element is null");
            return;
        }
        if (_autoDisable) element->gameObject()->SetActive(false);
        _list.emplace_back(element);
    }

    std::size_t IdleCount() const { return _list.size(); }
    bool autoDisable() const { return _autoDisable; }

private:
    T* Clone() {
        if (!_prefab) {
            Log::E("ObjectsPool.Clone", "prefab is empty");
            return nullptr;
        }
        engine::GameObject* go = _prefab.Instantiate(_parent.get());
        T* e = go ? go->GetComponent<T>() : nullptr;
        if (!e) {
            Log::E("ObjectsPool.Clone", "prefab '" + _prefab.name() + "' has no element component");
            if (go) engine::Object::Destroy(go);
        }
        return e;
    }

    std::deque<engine::Ref<T>> _list;
    engine::Prefab _prefab;
    engine::Ref<engine::Transform> _parent;
    bool _autoDisable = true;
};

}  // namespace org::quorvel::framework::utils
