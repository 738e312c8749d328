#pragma once
// Base of the touch widgets: binds one finger to the widget and reports began, moved and ended.
#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/input/EventSystem.h"
#include "engine/math/Vector2.h"

namespace engine {
class Camera;
namespace ui {
class Canvas;
}
}  // namespace engine

// When a widget reports the end of a touch.
enum class TouchType { POINTER_UP = 0, END_DRAG = 1 };

class TouchBehaviour : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
public:
    static constexpr int INVALID_POINTER_ID = -1;

    TouchType _touchType = TouchType::POINTER_UP;  // authored

    engine::Event<engine::PointerEventData&> OnTouchedBeganEvent;
    engine::Event<engine::PointerEventData&> OnTouchedMovedEvent;
    engine::Event<engine::PointerEventData&> OnTouchedEndedEvent;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    // A screen position in the local coordinates of rt (by default this widget's rectangle).
    engine::Vector2 ConvertPosToTransform(engine::Vector2 screenPos, engine::Transform* rt = nullptr) const;

    int TouchPointerId() const { return _touchPointerId; }

protected:
    virtual void OnTouchedBegan(engine::PointerEventData& e) { OnTouchedBeganEvent.Invoke(e); }
    virtual void OnTouchedMoved(engine::PointerEventData& e) { OnTouchedMovedEvent.Invoke(e); }
    virtual void OnTouchedEnded(engine::PointerEventData& e) { OnTouchedEndedEvent.Invoke(e); }

    int _touchPointerId = INVALID_POINTER_ID;
    // The enclosing canvas and its camera (null for a canvas drawn without one), found on first use.
    engine::ui::Canvas* ParentCanvas() const;
    mutable engine::Camera* _camera = nullptr;
    mutable bool _isInitCamera = false;
    mutable engine::ui::Canvas* _parentCanvas = nullptr;
};
