/*
 * Runs the pressed, released and disabled states of controls and builds buttons and grouped
 * toggles on them. A pointer press stores its id in pressedBy_; Update then moves the scale toward
 * the pressed size while RefreshLook fades the tint. Clicks arrive separately and raise onClick or
 * flip a toggle. A toggle that turns on tells its group, which switches the others off before the
 * toggle raises its own event.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // A press from before the disable may never get its release, so it is dropped, and the tint is
    // set without a fade.
    pressedBy_ = kNoPointer;
    RefreshLook(true);
}

void Selectable::OnDisable() {
    // Update is what eases the scale back, so it is restored here at once. baseScale_ is
    // meaningful only once a press has captured it.
    if (squash_ != 1.0f) {
        transform()->setLocalScale(baseScale_);
        squash_ = 1.0f;
    }
    pressedBy_ = kNoPointer;
}

void Selectable::setInteractable(bool v) {
    if (v == interactable_) return;
    interactable_ = v;
    if (!v) pressedBy_ = kNoPointer;
    RefreshLook(false);
}

bool Selectable::IsInteractable() const { return interactable_ && IsInteractableInGroups(this); }

void Selectable::RefreshLook(bool instant) {
    if (!targetGraphic) return;
    // Disabled wins over pressed.
    Color c = !IsInteractable() ? disabledColor : isPressed() ? pressedColor : normalColor;
    targetGraphic->CrossFadeColor(c, instant ? 0.0f : fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData& e) {
    // The first pointer owns the press until it lifts; further ones are ignored.
    if (!IsInteractable() || isPressed()) return;
    pressedBy_ = e.pointerId;
    // Captured only at rest. Mid-squash the transform holds a reduced scale, and taking that as
    // the base would shrink the control with each quick press.
    if (squash_ == 1.0f) baseScale_ = transform()->localScale();
    RefreshLook(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.pointerId != pressedBy_) return;
    pressedBy_ = kNoPointer;
    RefreshLook(false);
}

void Selectable::Update() {
    bool inter = IsInteractable();
    // Polled because a canvas group above can change the answer without a call to setInteractable.
    if (inter != lastInteractable_) {
        lastInteractable_ = inter;
        if (!inter) pressedBy_ = kNoPointer;
        RefreshLook(false);
    }
    // Squash toward the pressed scale and back, in real time so paused menus still react.
    float target = isPressed() ? pressedScale : 1.0f;
    if (squash_ == target) return;
    // Sized so the squash lasts as long as the fade: 0.07 / 0.08 = 0.875 per second for a button.
    // The 1e-3 floor below keeps it moving when pressedScale is 1 or more.
    float speed = fadeDuration > 0 ? (1.0f - pressedScale) / fadeDuration : 1e9f;
    squash_ = Mathf::MoveTowards(squash_, target, std::max(1e-3f, speed) * Time::unscaledDeltaTime());
    if (Time::unscaledDeltaTime() <= 0.0f) squash_ = target;
    transform()->setLocalScale(baseScale_ * squash_);
}

void Button::OnPointerClick(PointerEventData& e) {
    if (!IsInteractable() || e.button != PointerButton::Left) return;
    onClick.Invoke();
}

// ---- Toggle ----

void Toggle::Start() {
    if (graphic) graphic->gameObject()->SetActive(isOn_);
}

void Toggle::OnDestroy() {
    // The group holds raw pointers, so a destroyed toggle has to leave its list.
    if (group_) group_->UnregisterToggle(this);
    group_ = nullptr;
}

void Toggle::setGroup(ToggleGroup* g) {
    if (group_ == g) return;
    if (group_) group_->UnregisterToggle(this);
    group_ = g;
    if (g) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool v, bool notify) {
    if (v == isOn_) return;
    // A group that forbids switching off keeps its last toggle on.
    if (!v && group_ && !group_->allowSwitchOff && notify) {
        bool othersOn = false;
        for (Toggle* t : group_->toggles())
            if (t != this && t->isOn_) othersOn = true;
        // Clicking the sole active toggle of such a group therefore changes nothing and raises no
        // event.
        if (!othersOn) return;
    }
    isOn_ = v;
    if (graphic) graphic->gameObject()->SetActive(v);
    // The others go off and raise their events first, so listeners to this toggle's event find the
    // group already settled.
    if (v && group_) group_->NotifyToggleOn(this);
    if (notify) onValueChanged.Invoke(v);
}

void Toggle::setIsOn(bool v) { Set(v, true); }
// The group is not told, so other toggles keep their state; NotifyToggleOn uses this to switch
// toggles off without re-entering the group.
void Toggle::SetIsOnWithoutNotify(bool v) {
    isOn_ = v;
    if (graphic) graphic->gameObject()->SetActive(v);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (!IsInteractable() || e.button != PointerButton::Left) return;
    setIsOn(!isOn_);
}

void ToggleGroup::RegisterToggle(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}
void ToggleGroup::UnregisterToggle(Toggle* t) { toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), t), toggles_.end()); }

void ToggleGroup::NotifyToggleOn(Toggle* on) {
    // Iterates over a copy, because a listener may register or unregister toggles and so
    // invalidate iterators of toggles_.
    for (Toggle* t : std::vector<Toggle*>(toggles_))
        if (t != on && t->isOn()) {
            t->SetIsOnWithoutNotify(false);
            t->onValueChanged.Invoke(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles_)
        if (t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_)
        if (t->isOn()) out.push_back(t);
    return out;
}

}  // namespace engine::ui
