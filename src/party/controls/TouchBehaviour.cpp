/*
 * Ties the widget to the first pointer that lands on it and ignores others until that one is
 * released. _touchPointerId holds the binding: pointer-down sets it, drag and pointer-up compare
 * against it, and the end of a drag expects pointer-up to have cleared it already.
 */
#include "party/controls/TouchBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

using namespace engine;

void TouchBehaviour::OnPointerDown(PointerEventData& e) {
    if (_touchPointerId != INVALID_POINTER_ID) return;
    _touchPointerId = e.pointerId;
    OnTouchedBegan(e);
}

void TouchBehaviour::OnDrag(PointerEventData& e) {
    if (e.pointerId == _touchPointerId) OnTouchedMoved(e);
}

void TouchBehaviour::OnPointerUp(PointerEventData& e) {
    if (e.pointerId != _touchPointerId) return;
    // With END_DRAG the release only frees the binding, and the end of the touch is reported from
    // OnEndDrag.
    if (_touchType == TouchType::POINTER_UP) OnTouchedEnded(e);
    _touchPointerId = INVALID_POINTER_ID;
}

void TouchBehaviour::OnBeginDrag(PointerEventData&) {}

void TouchBehaviour::OnEndDrag(PointerEventData& e) {
    // The pointer-up came first and already freed the binding.
    if (_touchPointerId != INVALID_POINTER_ID) return;
    if (_touchType == TouchType::END_DRAG) OnTouchedEnded(e);
    if (e.pointerId == _touchPointerId) _touchPointerId = INVALID_POINTER_ID;
}

ui::Canvas* TouchBehaviour::ParentCanvas() const {
    if (!_isInitCamera) {
        _parentCanvas = GetComponentInParent<ui::Canvas>();
        _camera = _parentCanvas && _parentCanvas->renderMode != ui::RenderMode::ScreenSpaceOverlay ? _parentCanvas->eventCamera() : nullptr;
        _isInitCamera = true;
    }
    return _parentCanvas;
}

Vector2 TouchBehaviour::ConvertPosToTransform(Vector2 screenPos, Transform* rt) const {
    Transform* target = rt ? rt : transform();
    Vector3 world(screenPos.x, screenPos.y, 0.0f);
    // Without a canvas the screen position is used directly as a world position. If the canvas
    // can't map the point, the result is a default vector, which callers can't tell apart from a
    // real position of that value.
    if (ui::Canvas* canvas = ParentCanvas()) {
        if (!canvas->ScreenToWorld(screenPos, world)) return {};
    }
    const Vector3 local = target->InverseTransformPoint(world);
    return {local.x, local.y};
}
