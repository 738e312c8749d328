#pragma once
// Common base of UI components, so the canvas walk finds them with one cast per component.
#include "engine/core/Component.h"

namespace engine::ui {

class RectTransform;
class Canvas;

enum UIKind : unsigned {
    kUIGraphic = 1u << 0,
    kUICanvasGroup = 1u << 1,
    kUIClipper = 1u << 2,  // Mask, RectMask2D
    kUIEffect = 1u << 3,
    kUICanvas = 1u << 4,
    kUIOther = 1u << 5,
};

class UIBehaviour : public Component {
public:
    virtual unsigned uiKind() const { return kUIOther; }
    RectTransform* rectTransform() const;
    // The nearest enclosing canvas (this object's included).
    Canvas* canvas() const;

private:
    mutable RectTransform* rt_ = nullptr;
    mutable bool rtLooked_ = false;
};

}  // namespace engine::ui
