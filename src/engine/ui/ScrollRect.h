#pragma once
// A scrolling area: its content node moves inside the viewport when dragged (one finger at a
// time), keeps moving with inertia, and is held inside (clamped) or pulled back (elastic).
#include "engine/core/Callback.h"
#include "engine/input/EventSystem.h"
#include "engine/math/Rect.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class RectTransform;

class ScrollRect : public UIBehaviour, public IInitializePotentialDragHandler, public IBeginDragHandler,
                   public IDragHandler, public IEndDragHandler, public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    // The visible window; this object's rectangle when null.
    RectTransform* viewport = nullptr;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the speed kept after one second.
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    Vector2 velocity;
    Event<Vector2> onValueChanged;

    // 0 = left/bottom edge shown, 1 = right/top edge shown.
    Vector2 normalizedPosition();
    void setNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition();
    void setHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition();
    void setVerticalNormalizedPosition(float v);
    void StopMovement() { velocity = {}; }
    bool dragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* View() const;
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 p);
    void SetNormalized(float v, int axis);

    Rect viewBounds_, contentBounds_;
    Vector2 pointerStart_, contentStart_;
    Vector2 prevPosition_;
    bool hasPrev_ = false;
    bool dragging_ = false;
    int dragPointer_ = 1 << 30;
};

}  // namespace engine::ui
