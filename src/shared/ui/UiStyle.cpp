/*
 * Builds the styled widgets that menus are put together from. The makers have UIFactory or
 * GameObject create the object under the given parent, then set placement, rounding and text
 * options on it. A label or button made with a non-empty key also gets a LocalizedTextView wired
 * to its Text, and ButtonLabel finds a button's view again through the child path that MakeButton
 * used. The functions keep no state between calls.
 */
#include "shared/ui/UiStyle.h"

#include "shared/ui/ShapeLayout.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/localization/LocalizedTextView.h"
#include "framework/sound/ClickSounds.h"

using namespace engine::ui;
using org::quorvel::framework::LocalizedTextView;

namespace uistyle {

RectTransform* MakeRect(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                        engine::Vector2 position, engine::Vector2 size) {
    return UIFactory::CreateRect(name, parent, anchor, position, size);
}

RectTransform* MakeStretched(const std::string& name, engine::Transform* parent) {
    auto* rt = static_cast<RectTransform*>(engine::GameObject::Create<RectTransform>(name, parent)->transform());
    rt->StretchToParent();
    return rt;
}

void FitText(Text* t, int min, int max) {
    // Null is accepted, so the result of a failed lookup can be passed straight in.
    if (!t) return;
    t->setResizeTextForBestFit(true);
    t->resizeTextMinSize = min;
    t->resizeTextMaxSize = max;
}

void SetPivotKeepingPlace(RectTransform* rt, engine::Vector2 pivot) {
    // With stretched anchors the rectangle is fixed by its offsets; the pivot only moves the origin.
    const engine::Vector2 offMin = rt->offsetMin(), offMax = rt->offsetMax();
    // The offsets are read before this call and written back after it. A new pivot with position
    // and size kept would move the edges, by 100 units for a width of 200 and a pivot going from
    // 0.5 to 0.
    rt->setPivot(pivot);
    rt->setOffsetMin(offMin);
    rt->setOffsetMax(offMax);
}

Text* MakeLabel(const std::string& name, engine::Transform* parent, const std::string& key, int size,
                engine::Color color, TextAnchor align, bool bold, bool toUpper) {
    Text* t = UIFactory::CreateText(name, parent, key, size, color, align, bold ? FontStyle::Bold : FontStyle::Normal);
    // A label takes no taps, so one lying over a button leaves the tap to the button.
    t->raycastTarget = false;
    // Without a key no view is added, so toUpper has no effect and the text is left to the caller.
    if (!key.empty()) {
        auto* view = t->gameObject()->AddComponent<LocalizedTextView>();
        view->_txt = t;
        view->_toUpper = toUpper;
        view->_localKey = key;
    }
    return t;
}

Image* MakePanel(const std::string& name, engine::Transform* parent, engine::Color face, engine::Vector2 anchor,
                 engine::Vector2 position, engine::Vector2 size, float edge) {
    Image* panel = UIFactory::CreatePanel(name, parent, face, 0.0f, edge);
    panel->setCornerRoundness(ROUNDNESS);
    // The panel is an outer image with a child "Face" on top; both get the same roundness so that
    // their corners match.
    if (auto* f = panel->transform()->Find("Face")) f->gameObject()->GetComponent<Image>()->setCornerRoundness(ROUNDNESS);
    RectTransform* rt = panel->rectTransform();
    rt->SetAnchors(anchor, anchor);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(position);
    return panel;
}

Button* MakeButton(const std::string& name, engine::Transform* parent, const std::string& labelKey, engine::Color face,
                   engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size, int fontSize,
                   engine::Color labelColor) {
    Button* b = UIFactory::CreateButton(name, parent, labelKey, face, labelColor, fontSize);
    RectTransform* rt = b->rectTransform();
    // Equal anchors make the size below the full size of the button instead of an amount added to
    // the parent's.
    rt->SetAnchors(anchor, anchor);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(position);
    // A button without a key keeps whatever its label is given by code.
    engine::Transform* label = labelKey.empty() ? nullptr : b->transform()->Find("Face/Label");
    if (label) {
        auto* t = label->gameObject()->GetComponent<Text>();
        auto* view = label->gameObject()->AddComponent<LocalizedTextView>();
        view->_txt = t;
        view->_toUpper = true;
        view->_localKey = labelKey;
    }
    // Every styled button clicks (and gives a very light haptic).
    b->gameObject()->AddComponent<org::quorvel::framework::services::SoundUIClickItem>();
    return b;
}

LocalizedTextView* ButtonLabel(Button* button) {
    if (!button) return nullptr;
    engine::Transform* label = button->transform()->Find("Face/Label");
    // Null for a button that MakeButton built without a key, as it adds no view there; callers
    // must check.
    return label ? label->gameObject()->GetComponent<LocalizedTextView>() : nullptr;
}

Image* MakeDim(engine::Transform* parent, engine::Color color) {
    Image* dim = UIFactory::CreateImage("Dim", parent, color);
    // CoverScreen sets the anchors and offsets again in each LateUpdate, so other offsets given to
    // this rectangle do not last.
    dim->rectTransform()->StretchToParent();
    // The veil reaches under a notch too, though the popup keeps to the safe area.
    dim->gameObject()->AddComponent<CoverScreen>();
    return dim;
}

RawImage* MakeBackground(engine::Transform* parent) { return UIFactory::CreateGradient("Background", parent, VIOLET, INDIGO); }

Image* MakeIcon(const std::string& name, engine::Transform* parent, std::shared_ptr<engine::Sprite> sprite,
                engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size, engine::Color color) {
    RectTransform* rt = MakeRect(name, parent, anchor, position, size);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->setSprite(std::move(sprite));
    // A size of another shape than the sprite leaves empty space instead of distorting the
    // picture.
    img->setPreserveAspect(true);
    img->setColor(color);
    img->raycastTarget = false;
    return img;
}

void SetInsets(RectTransform* rt, float left, float bottom, float right, float top) {
    rt->setOffsetMin({left, bottom});
    // Upper-right offsets point outwards, so insets are negated: right 20 and top 30 become {-20,
    // -30}.
    rt->setOffsetMax({-right, -top});
}

}  // namespace uistyle
