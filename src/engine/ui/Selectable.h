#pragma once
// Pressable controls. A selectable tints its target graphic by state (normal, pressed, disabled)
// and ignores pointers while not interactable or inside a non-interactable canvas group.
#include <functional>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Selectable : public UIBehaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool v);
    // Own flag and every canvas group above.
    bool IsInteractable() const;
    bool isPressed() const { return pressedBy_ != kNoPointer; }

    Graphic* targetGraphic = nullptr;
    Color normalColor = Color::white();
    Color pressedColor{0.85f, 0.85f, 0.85f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.08f;
    // Scale while held (1 = no squash).
    float pressedScale = 1.0f;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    static constexpr int kNoPointer = 1 << 30;
    void RefreshLook(bool instant);
    int pressedBy_ = kNoPointer;

private:
    bool interactable_ = true;
    bool lastInteractable_ = true;
    Vector3 baseScale_{1, 1, 1};
    float squash_ = 1.0f;  // current scale factor applied
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Button() { pressedScale = 0.93f; }
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return isOn_; }
    void setIsOn(bool v);
    // Sets without raising onValueChanged.
    void SetIsOnWithoutNotify(bool v);
    // Shown while on.
    Graphic* graphic = nullptr;
    ToggleGroup* group() const { return group_; }
    void setGroup(ToggleGroup* g);
    Event<bool> onValueChanged;

    void OnPointerClick(PointerEventData& e) override;
    void Start() override;
    void OnDestroy() override;

private:
    void Set(bool v, bool notify);
    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
};

// At most one toggle of the group is on (exactly one unless allowSwitchOff).
class ToggleGroup : public UIBehaviour {
public:
    bool allowSwitchOff = false;
    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    void NotifyToggleOn(Toggle* t);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    const std::vector<Toggle*>& toggles() const { return toggles_; }

private:
    std::vector<Toggle*> toggles_;
};

}  // namespace engine::ui
