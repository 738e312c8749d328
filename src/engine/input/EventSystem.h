#pragma once
// Routes pointer input to scene objects: each pointer (finger or mouse button) is raycast into the
// registered raycasters (UI canvases), and down, up, click and drag notices go to the topmost hit,
// bubbling up to the nearest ancestor with a component that handles that notice.
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Camera;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    int sortOrder = 0;      // the raycaster's order (higher is in front)
    int depth = 0;          // draw index inside the raycaster (higher is in front)
    Vector3 worldPosition;
    Camera* eventCamera = nullptr;
    bool isValid() const { return gameObject != nullptr; }
};

// Something pointers can hit (a canvas). Register while enabled.
class Raycaster {
public:
    virtual ~Raycaster() = default;
    // Appends every hit at the screen position, in any order.
    virtual void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& out) = 0;
    virtual int raycasterSortOrder() const = 0;
};

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;  // movement since the previous notice
    Vector2 pressPosition;
    PointerButton button = PointerButton::Left;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    GameObject* pointerPress = nullptr;  // the object that took the down
    GameObject* rawPointerPress = nullptr;
    GameObject* pointerDrag = nullptr;   // the object that takes the drag
    GameObject* pointerClick = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0.0f;
    bool used = false;
    Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera; }
    Camera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera; }
    void Use() { used = true; }
};

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
public:
    virtual void OnScroll(PointerEventData& e) = 0;
};
// Selection (text fields take keyboard focus this way).
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect() = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect() = 0;
};

class EventSystem {
public:
    static EventSystem& current();

    void AddRaycaster(Raycaster* r);
    void RemoveRaycaster(Raycaster* r);
    // All hits at a screen position, front first.
    void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& out);
    RaycastResult RaycastTop(Vector2 screenPosition);

    // Replays this frame's pointer input (Input::pointerInputs) and the scroll wheel.
    void Process();

    // Whether that pointer (any when pointerId is kAnyPointer) is over a raycast target.
    static constexpr int kAnyPointer = 1 << 30;
    bool IsPointerOverGameObject(int pointerId = kAnyPointer);

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);

    // Movement in pixels before a press turns into a drag.
    int pixelDragThreshold = 10;
    float doubleClickTime = 0.3f;

    // Drops every pointer (drags end without notices); tests and scene changes.
    void Reset();

private:
    EventSystem() = default;
    void PointerDown(int id, Vector2 pos);
    void PointerMove(int id, Vector2 pos);
    void PointerUp(int id, Vector2 pos, bool cancel);

    std::vector<Raycaster*> raycasters_;
    Ref<GameObject> selected_;
    std::vector<RaycastResult> scratch_;
};

// The object that would take a notice of handler type H sent to go: go or its nearest ancestor
// with an enabled component that implements H.
template <class H>
GameObject* GetEventHandler(GameObject* go);
// Calls fn on every enabled component of go implementing H; true when there was one.
template <class H, class F>
bool ExecuteEvent(GameObject* go, F&& fn);

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <class H, class F>
bool ExecuteEvent(GameObject* go, F&& fn) {
    if (!go || !Object::IsValid(go) || !go->activeInHierarchy()) return false;
    std::vector<H*> targets;
    for (const auto& c : go->components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) targets.push_back(h);
    auto life = go->life();
    for (H* h : targets) {
        if (!life->object) break;
        fn(*h);
    }
    return !targets.empty();
}

template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g;) {
        for (const auto& c : g->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return g;
        Transform* p = g->transform()->parent();
        g = p ? p->gameObject() : nullptr;
    }
    return nullptr;
}

}  // namespace engine
