#pragma once
// A colour picker: a saturation/value square beside a vertical hue bar, each with a knob. Dragging
// either (one finger at a time) changes the colour and raises onValueChanged; setColor does not.
#include "engine/core/Callback.h"
#include "engine/input/EventSystem.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Image;

// The picker's gradients, drawn with vertex colours.
class ColorGradient : public Graphic {
public:
    enum class Mode { SaturationValue, Hue };
    Mode mode = Mode::Hue;
    float hue() const { return hue_; }
    void setHue(float h) { if (h != hue_) { hue_ = h; SetVerticesDirty(); } }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    float hue_ = 0.0f;
};

class ColorPicker : public UIBehaviour, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler,
                    public IInitializePotentialDragHandler {
public:
    Color color() const { return color_; }
    // Sets the colour (alpha kept as given) without raising onValueChanged.
    void setColor(Color c);
    float hue() const { return h_; }
    float saturation() const { return s_; }
    float value() const { return v_; }
    Event<Color> onValueChanged;

    ColorGradient* saturationValueArea() const { return sv_; }
    ColorGradient* hueBar() const { return hueBar_; }

    void Awake() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.Use(); }

private:
    enum class Part { None, SV, Hue };
    void PickAt(Vector2 screen, bool notify);
    void Refresh();

    Color color_ = Color::white();
    float h_ = 0.0f, s_ = 0.0f, v_ = 1.0f;
    ColorGradient* sv_ = nullptr;
    ColorGradient* hueBar_ = nullptr;
    Image* svKnob_ = nullptr;
    Image* svKnobFill_ = nullptr;
    Image* hueKnob_ = nullptr;
    Part part_ = Part::None;
    int pointer_ = 1 << 30;
};

}  // namespace engine::ui
