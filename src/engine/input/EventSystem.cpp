/*
 * Turns a frame's pointer inputs and wheel movement into handler calls on scene objects. Process
 * passes each input to PointerDown, PointerMove or PointerUp, which share one Record per held
 * pointer, created at the down and erased at the up. Press and drag targets are fixed at the down,
 * whatever the pointer passes over later; the up raycasts again to decide on a click. Handlers may
 * destroy objects, so targets are kept as Refs and looked up again between notices.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// press is found by climbing from the hit object, rawPress is the hit itself. The Refs are
// authoritative; the plain pointers in data are copies made by Sync.
struct Record {
    PointerEventData data;
    Ref<GameObject> press, rawPress, drag;
};
// References into a std::map survive changes to other entries, so a handler can run while a
// Record& is held, as long as that entry is not erased.
std::map<int, Record>& Records() {
    static std::map<int, Record> r;
    return r;
}
// Refreshes the raw pointers handlers see from the weak handles (a pressed object may be gone).
void Sync(Record& r) {
    r.data.pointerPress = r.press.get();
    r.data.rawPointerPress = r.rawPress.get();
    r.data.pointerDrag = r.drag.get();
}
// Mouse button n has the id -1 - n, so -2 is right and -3 middle; fingers count as the left
// button.
PointerButton ButtonOf(int id) {
    if (id == -2) return PointerButton::Right;
    if (id == -3) return PointerButton::Middle;
    return PointerButton::Left;
}
}  // namespace

EventSystem& EventSystem::current() {
    static EventSystem es;
    return es;
}

void EventSystem::AddRaycaster(Raycaster* r) {
    // A raycaster listed twice would report its hits twice.
    if (r && std::find(raycasters_.begin(), raycasters_.end(), r) == raycasters_.end()) raycasters_.push_back(r);
}

void EventSystem::RemoveRaycaster(Raycaster* r) {
    raycasters_.erase(std::remove(raycasters_.begin(), raycasters_.end(), r), raycasters_.end());
}

void EventSystem::RaycastAll(Vector2 pos, std::vector<RaycastResult>& out) {
    out.clear();
    // Works on a copy so that raycasters can register or leave during the loop.
    std::vector<Raycaster*> casters = raycasters_;
    for (Raycaster* r : casters) r->Raycast(pos, out);
    // The raycaster's order outranks depth: order 2, depth 1 comes before order 1, depth 50. Full
    // ties keep the order in which they were appended.
    std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortOrder != b.sortOrder) return a.sortOrder > b.sortOrder;
        return a.depth > b.depth;
    });
}

RaycastResult EventSystem::RaycastTop(Vector2 pos) {
    RaycastAll(pos, scratch_);
    return scratch_.empty() ? RaycastResult{} : scratch_.front();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = selected_.get();
    if (old == go) return;
    selected_ = go;
    if (old) ExecuteEvent<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // The selection was stored before OnDeselect ran, so if that handler selected something else,
    // this stale OnSelect is skipped.
    if (go && selected_.get() == go) ExecuteEvent<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Process() {
    // Copied because a handler may call Input::Reset, which empties the original list.
    for (const PointerInput& p : std::vector<PointerInput>(Input::pointerInputs())) {
        switch (p.type) {
            case PointerInput::Type::Down: PointerDown(p.pointerId, p.position); break;
            case PointerInput::Type::Move: PointerMove(p.pointerId, p.position); break;
            case PointerInput::Type::Up: PointerUp(p.pointerId, p.position, false); break;
            case PointerInput::Type::Cancel: PointerUp(p.pointerId, p.position, true); break;
        }
    }
    Vector2 scroll = Input::mouseScrollDelta();
    if (scroll.x != 0.0f || scroll.y != 0.0f) {
        Vector2 at = Vector2(Input::mousePosition());
        RaycastResult hit = RaycastTop(at);
        // The wheel needs no held pointer, so it builds its own event, in which delta carries the
        // scroll amount.
        if (GameObject* target = GetEventHandler<IScrollHandler>(hit.gameObject)) {
            PointerEventData e;
            e.pointerId = Input::MOUSE_POINTER_ID;
            e.position = at;
            e.delta = scroll;
            e.pointerCurrentRaycast = hit;
            ExecuteEvent<IScrollHandler>(target, [&e](IScrollHandler& h) { h.OnScroll(e); });
        }
    }
}

void EventSystem::PointerDown(int id, Vector2 pos) {
    auto& records = Records();
    // A second down without an up cancels the old press first, so its object gets its up and drag
    // end but no click.
    if (records.count(id)) PointerUp(id, records[id].data.position, true);
    Record& r = records[id];
    r = Record{};
    PointerEventData& e = r.data;
    e.pointerId = id;
    e.button = ButtonOf(id);
    e.position = pos;
    e.pressPosition = pos;
    e.pointerCurrentRaycast = RaycastTop(pos);
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    GameObject* hit = e.pointerCurrentRaycast.gameObject;

    // Focus follows presses: a press elsewhere ends text editing.
    SetSelectedGameObject(GetEventHandler<ISelectHandler>(hit));

    // An object that handles only clicks still becomes the press target through the fallback.
    // During OnPointerDown, pointerPress and pointerDrag are still null, as they are filled in
    // below.
    GameObject* press = GetEventHandler<IPointerDownHandler>(hit);
    if (press) ExecuteEvent<IPointerDownHandler>(press, [&e](IPointerDownHandler& h) { h.OnPointerDown(e); });
    else press = GetEventHandler<IPointerClickHandler>(hit);

    float now = Time::unscaledTime();
    static std::map<int, std::pair<Ref<GameObject>, float>> lastClicks;
    auto& last = lastClicks[id];
    // With a limit of 0.3, two presses on one object 0.2 seconds apart give 2. A third quick press
    // gives 2 again, not 3. History is kept per pointer id.
    e.clickCount = (press && last.first.get() == press && now - last.second < doubleClickTime) ? 2 : 1;
    last = {Ref<GameObject>(press), now};
    e.clickTime = now;
    e.eligibleForClick = true;
    r.press = press;
    r.rawPress = hit;
    r.drag = GetEventHandler<IDragHandler>(hit);
    Sync(r);
    if (GameObject* drag = r.drag.get())
        ExecuteEvent<IInitializePotentialDragHandler>(
            drag, [&e](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::PointerMove(int id, Vector2 pos) {
    auto it = Records().find(id);
    // Only held pointers have a record, so plain hovering sends nothing.
    if (it == Records().end()) return;
    Record& r = it->second;
    PointerEventData& e = r.data;
    e.delta = pos - e.position;
    e.position = pos;
    Sync(r);
    GameObject* drag = r.drag.get();
    if (!drag) return;
    if (!e.dragging) {
        float t = static_cast<float>(pixelDragThreshold);
        // Measured from the press position, not per move: with a threshold of 10, an offset of
        // (6,8) has squared length 100 and starts the drag, while (6,7) with 85 does not.
        if ((pos - e.pressPosition).sqrMagnitude() < t * t) return;
        e.dragging = true;
        ExecuteEvent<IBeginDragHandler>(drag, [&e](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // A drag taken by another object (a list around a button) cancels the press.
        if (GameObject* press = r.press.get(); press && press != drag) {
            ExecuteEvent<IPointerUpHandler>(press, [&e](IPointerUpHandler& h) { h.OnPointerUp(e); });
            // No click can follow at the up, and clearing press keeps the object from getting a
            // second OnPointerUp.
            e.eligibleForClick = false;
            r.press.reset();
            r.rawPress.reset();
        }
        Sync(r);
    }
    // Looked up again because OnBeginDrag may have destroyed the object. The first OnDrag comes in
    // the same move as OnBeginDrag.
    if (GameObject* d = r.drag.get()) ExecuteEvent<IDragHandler>(d, [&e](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::PointerUp(int id, Vector2 pos, bool cancel) {
    auto it = Records().find(id);
    if (it == Records().end()) return;
    // The record is copied out and erased before any handler runs, so a handler that clears the
    // records does not pull it away.
    Record r = it->second;
    Records().erase(it);
    PointerEventData& e = r.data;
    e.delta = pos - e.position;
    e.position = pos;
    e.pointerCurrentRaycast = RaycastTop(pos);
    Sync(r);
    GameObject* press = r.press.get();
    if (press) ExecuteEvent<IPointerUpHandler>(press, [&e](IPointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(e.pointerCurrentRaycast.gameObject);
    // OnPointerUp may have destroyed the pressed object, hence the second lookup. A release
    // elsewhere gives the up but no click; an object that is both pressed and dragged can still be
    // clicked.
    press = r.press.get();
    if (!cancel && press && press == clickTarget && e.eligibleForClick) {
        e.pointerClick = press;
        ExecuteEvent<IPointerClickHandler>(press, [&e](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    Sync(r);
    // Comes after the up and the click, and also on cancel, but only if the threshold was crossed.
    if (GameObject* drag = r.drag.get(); drag && e.dragging)
        ExecuteEvent<IEndDragHandler>(drag, [&e](IEndDragHandler& h) { h.OnEndDrag(e); });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    if (pointerId == kAnyPointer) {
        // The mouse counts even with no button held; other pointers count only while they have a
        // record.
        if (Input::mousePresent() && RaycastTop(Vector2(Input::mousePosition())).isValid()) return true;
        for (auto& [id, r] : Records())
            if (RaycastTop(r.data.position).isValid()) return true;
        return false;
    }
    return RaycastTop(Input::PointerPosition(pointerId)).isValid();
}

// The selection is dropped without OnDeselect, and raycasters stay registered.
void EventSystem::Reset() {
    Records().clear();
    selected_.reset();
}

}  // namespace engine
