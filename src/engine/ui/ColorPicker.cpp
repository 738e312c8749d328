/*
 * Shows a colour as a saturation/value square and a hue bar, and turns pointer positions on them
 * back into a colour. Awake builds both gradients and their knobs, and the pointer handlers depend
 * on the objects it stores. A press picks one area and claims the pointer; that pointer's drags
 * then go through PickAt, which updates hue, saturation and value, derives the colour from them
 * and has Refresh move the knobs. The three components are kept beside the colour because black
 * and greys cannot carry a hue of their own.
 */
#include "engine/ui/ColorPicker.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// Marks the picker as idle. The header initialises pointer_ with the same number, so the two must
// change together.
constexpr int kNone = 1 << 30;

UIVertex V(Vector2 p, Color c) { return MakeVertex(p, {0, 0}, Color32::FromColor(c)); }

RectTransform* Child(const char* name, Transform* parent) {
    return static_cast<RectTransform*>(GameObject::Create<RectTransform>(name, parent)->transform());
}
}  // namespace

void ColorGradient::OnPopulateMesh(VertexHelper& vh) {
    Rect r = rectTransform()->rect();
    if (mode == Mode::SaturationValue) {
        // Bilinear between black (bottom), white (top-left) and the pure hue (top-right) is exact
        // for HSV: rgb = v * (1 - s + s * hue).
        UIVertex q[4] = {V({r.xMin(), r.yMin()}, Color::black()), V({r.xMin(), r.yMax()}, Color::white()),
                         V({r.xMax(), r.yMax()}, Color::HSVToRGB(hue_, 1, 1)), V({r.xMax(), r.yMin()}, Color::black())};
        vh.AddQuad(q);
        return;
    }
    // Six bands: between neighbouring primaries and secondaries the hue sweep is linear in RGB.
    for (int i = 0; i < 6; ++i) {
        float y0 = r.yMin() + r.height * i / 6.0f, y1 = r.yMin() + r.height * (i + 1) / 6.0f;
        // The modulo brings the last band's upper hue from 6/6 back to 0, so the bar ends in the
        // red it began with. Band 1 runs from 1/6 (yellow) to 2/6 (green).
        Color c0 = Color::HSVToRGB(i / 6.0f, 1, 1), c1 = Color::HSVToRGB((i + 1) % 6 / 6.0f, 1, 1);
        UIVertex q[4] = {V({r.xMin(), y0}, c0), V({r.xMin(), y1}, c1), V({r.xMax(), y1}, c1), V({r.xMax(), y0}, c0)};
        vh.AddQuad(q);
    }
}

void ColorPicker::Awake() {
    Transform* self = transform();
    RectTransform* svRt = Child("SaturationValue", self);
    svRt->SetAnchors({0, 0}, {0.82f, 1});
    svRt->setSizeDelta({0, 0});
    // Together with the 12 on the hue bar's left this leaves a gap of 24 units around the 0.82
    // split.
    svRt->setOffsetMax({-12, 0});
    sv_ = svRt->gameObject()->AddComponent<ColorGradient>();
    sv_->mode = ColorGradient::Mode::SaturationValue;

    RectTransform* hueRt = Child("Hue", self);
    hueRt->SetAnchors({0.82f, 0}, {1, 1});
    hueRt->setSizeDelta({0, 0});
    hueRt->setOffsetMin({12, 0});
    hueBar_ = hueRt->gameObject()->AddComponent<ColorGradient>();
    hueBar_->mode = ColorGradient::Mode::Hue;

    RectTransform* k = Child("Knob", svRt);
    k->setSizeDelta({40, 40});
    svKnob_ = k->gameObject()->AddComponent<Image>();
    svKnob_->setCornerRoundness(0.5f);
    // The knob lies over the gradient, so it must not catch the pointer itself.
    svKnob_->raycastTarget = false;
    RectTransform* kf = Child("Fill", k);
    kf->setSizeDelta({28, 28});
    svKnobFill_ = kf->gameObject()->AddComponent<Image>();
    svKnobFill_->setCornerRoundness(0.5f);
    svKnobFill_->raycastTarget = false;

    RectTransform* hk = Child("Knob", hueRt);
    hk->SetAnchors({0, 0.5f}, {1, 0.5f});
    hk->setSizeDelta({16, 20});
    hueKnob_ = hk->gameObject()->AddComponent<Image>();
    hueKnob_->setCornerRoundness(0.5f);
    hueKnob_->raycastTarget = false;
    hueKnob_->setColor({0.17f, 0.16f, 0.36f, 1});
    RectTransform* hki = Child("Inner", hk);
    hki->StretchToParent();
    hki->setOffsetMin({4, 4});
    hki->setOffsetMax({-4, -4});
    auto* inner = hki->gameObject()->AddComponent<Image>();
    inner->setCornerRoundness(0.5f);
    inner->raycastTarget = false;
    // Shows whatever colour is already stored, including one set before the children existed.
    Refresh();
}

void ColorPicker::setColor(Color c) {
    color_ = c;
    Color::RGBToHSV(c, h_, s_, v_);
    Refresh();
}

void ColorPicker::Refresh() {
    // Before Awake there is nothing to move; setColor has still stored its values by then.
    if (!sv_) return;
    sv_->setHue(h_);
    Rect r = sv_->rectTransform()->rect();
    // Saturation and value serve directly as anchor fractions, so the knob stays in place when the
    // square is resized: s 0.25, v 0.5 is a quarter across and halfway up.
    svKnob_->rectTransform()->SetAnchors({s_, v_}, {s_, v_});
    svKnob_->rectTransform()->setAnchoredPosition({0, 0});
    // A white ring would vanish in the pale upper-left part, so it turns dark there.
    svKnob_->setColor(v_ > 0.6f && s_ < 0.4f ? Color{0.17f, 0.16f, 0.36f, 1} : Color::white());
    svKnobFill_->setColor({color_.r, color_.g, color_.b, 1});
    (void)r;
    hueKnob_->rectTransform()->SetAnchors({0, h_}, {1, h_});
    hueKnob_->rectTransform()->setAnchoredPosition({0, 0});
}

void ColorPicker::PickAt(Vector2 screen, bool notify) {
    ColorGradient* g = part_ == Part::SV ? sv_ : hueBar_;
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(g->rectTransform(), screen, nullptr, local)) return;
    Rect r = g->rectTransform()->rect();
    // Clamping lets a drag leave the area and hold the nearest edge; an area without width gives
    // 0.
    float u = r.width > 0 ? Mathf::Clamp01((local.x - r.xMin()) / r.width) : 0.0f;
    float w = r.height > 0 ? Mathf::Clamp01((local.y - r.yMin()) / r.height) : 0.0f;
    // Hue stops just short of 1, which is the same red as 0, so the knob can rest at the top of
    // the bar.
    if (part_ == Part::SV) { s_ = u; v_ = w; }
    else h_ = std::min(w, 0.9999f);
    Color c = Color::HSVToRGB(h_, s_, v_);
    // The HSV conversion knows no alpha, so the current one is carried over.
    c.a = color_.a;
    bool changed = c != color_;
    color_ = c;
    // Runs even when the colour is equal: at value 0 every saturation is black, yet the knob must
    // follow.
    Refresh();
    if (changed && notify) onValueChanged.Invoke(color_);
}

void ColorPicker::OnPointerDown(PointerEventData& e) {
    // While one pointer holds the picker, presses by others are ignored.
    if (pointer_ != kNone) return;
    if (RectangleContainsScreenPoint(sv_->rectTransform(), e.position)) part_ = Part::SV;
    else if (RectangleContainsScreenPoint(hueBar_->rectTransform(), e.position)) part_ = Part::Hue;
    else return;
    // part_ is already set here, as PickAt reads it to choose the gradient.
    pointer_ = e.pointerId;
    PickAt(e.position, true);
}

void ColorPicker::OnDrag(PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    PickAt(e.position, true);
}

void ColorPicker::OnPointerUp(PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    pointer_ = kNone;
    part_ = Part::None;
}

}  // namespace engine::ui
