/*
 * Builds ready-made menu widgets in code: a factory creates objects under a given parent, places
 * them with anchors and offsets, and returns the component the caller goes on to use. The icon
 * button makers start from MakeButton and restyle its result through Face, ButtonText and Round.
 * Those helpers find a button's parts by child name, so the names "Face" and "Label" must stay in
 * step with what MakeButton creates. Several decorative images turn raycastTarget off so that they
 * don't take the taps meant for the control under them.
 */
#include "menus/core/MenuStyle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menus/resources/ResourceIconView.h"

using namespace engine::ui;
using engine::Color;
using engine::Component;
using engine::Transform;
using engine::Vector2;

namespace uistyle {

// Both x anchors sit on the left edge, so the x offsets are absolute; the y anchors span the full
// height, so the y offsets are insets. With width 600 and top 150 the panel covers x from 40 to
// 640, and y from 36 above the bottom to 150 below the top.
engine::ui::RectTransform* MakeSidePanel(const std::string& name, engine::Transform* root, float width, float top) {
    engine::ui::Image* panel = engine::ui::UIFactory::CreateImage(name, root, PILL);
    panel->setCornerRoundness(0.08f);
    engine::ui::RectTransform* rt = panel->rectTransform();
    rt->SetAnchors({0, 0}, {0, 1});
    rt->setPivot({0, 0.5f});
    rt->setOffsetMin({40, 36});
    rt->setOffsetMax({40 + width, -top});
    return rt;
}

ScrollList MakeScrollList(engine::ui::RectTransform* window, bool vertical) {
    auto* hit = window->gameObject()->AddComponent<engine::ui::Image>();  // so drags between cells scroll too
    // Fully transparent: the image is there only to be hit by drags and must keep its
    // raycastTarget.
    hit->setColor({0, 0, 0, 0});
    window->gameObject()->AddComponent<engine::ui::RectMask2D>();
    auto* scroll = window->gameObject()->AddComponent<engine::ui::ScrollRect>();
    scroll->horizontal = !vertical;
    scroll->vertical = vertical;
    scroll->movementType = engine::ui::ScrollRect::MovementType::Elastic;
    auto* content =
        static_cast<engine::ui::RectTransform*>(engine::GameObject::Create<engine::ui::RectTransform>("Content", window)->transform());
    if (vertical) {
        // Anchored to the whole top edge with the pivot in the top left corner, so a larger height
        // extends the content downwards while its width follows the window.
        content->SetAnchors({0, 1}, {1, 1});
        content->setPivot({0, 1});
    } else {
        // The same idea turned sideways: pinned to the left edge at full height, growing to the
        // right.
        content->SetAnchors({0, 0}, {0, 1});
        content->setPivot({0, 0.5f});
    }
    // The content starts with no length along the scrolling axis; the caller has to size it for
    // its cells, or there is nothing to scroll.
    content->setSizeDelta({0, 0});
    content->setAnchoredPosition({0, 0});
    scroll->content = content;
    return {scroll, content};
}

ResourceIconView* MakeResourceIcon(const std::string& name, engine::Transform* parent, const std::string& resourceId,
                                   engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
    RectTransform* rt = MakeRect(name, parent, anchor, position, size);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->raycastTarget = false;
    auto* icon = rt->gameObject()->AddComponent<ResourceIconView>();
    // The id has to be set before Refresh, which is called by hand here so that the icon doesn't
    // wait for a later update.
    icon->_resourceId = resourceId;
    icon->Refresh();
    return icon;
}

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Accepts null and returns null when the button has no "Face/Label" child, so callers test the
// result instead of the hierarchy.
Text* ButtonText(Button* b) {
    Transform* label = b ? b->transform()->Find("Face/Label") : nullptr;
    return label ? label->gameObject()->GetComponent<Text>() : nullptr;
}

Image* Face(Component* c) {
    Transform* f = c ? c->transform()->Find("Face") : nullptr;
    return f ? f->gameObject()->GetComponent<Image>() : nullptr;
}

// Unlike Face, this needs a non-null c. Either image may be missing, in which case only the other
// one is rounded.
void Round(Component* c, float roundness) {
    if (auto* img = c->GetComponent<Image>()) img->setCornerRoundness(roundness);
    if (Image* f = Face(c)) f->setCornerRoundness(roundness);
}

// A square button with a pictogram over a small label, like the corner buttons of the main menu.
Button* MakeIconButton(const std::string& name, Transform* parent, const std::string& key,
                   std::shared_ptr<engine::Sprite> icon, Color face, Vector2 anchor, Vector2 position,
                   Vector2 size) {
    Button* b = MakeButton(name, parent, key, face, anchor, position, size, 30);
    Round(b, 0.24f);
    if (Text* label = ButtonText(b)) {
        label->rectTransform()->setOffsetMin({6, 10});
        // The top inset grows with the button's height, which keeps the label in a strip at the
        // bottom: a height of 170 gives an inset of 170 - 58 = 112.
        label->rectTransform()->setOffsetMax({-6, -(size.y - 58)});
        // Translated texts differ in length, so the font shrinks from 30 down to 18 to fit the
        // strip.
        label->setResizeTextForBestFit(true);
        label->resizeTextMinSize = 18;
        label->resizeTextMaxSize = 30;
    }
    // The pictogram hangs from the middle of the face's top edge. Face(b) is used unchecked, which
    // relies on MakeButton having made a "Face" child.
    MakeIcon("Icon", Face(b)->transform(), std::move(icon), {0.5f, 1}, {0, -58}, {86, 86});
    return b;
}

// A round button with only a pictogram.
Button* MakeRoundIconButton(const std::string& name, Transform* parent, std::shared_ptr<engine::Sprite> icon, Color face,
                        Vector2 anchor, Vector2 position, float size, Color iconColor) {
    Button* b = MakeButton(name, parent, "", face, anchor, position, {size, size}, 30);
    Round(b, 0.5f);
    // The pictogram takes half the diameter, so a button of size 120 gets one of 60 by 60.
    MakeIcon("Icon", Face(b)->transform(), std::move(icon), {0.5f, 0.5f}, {0, 0}, {size * 0.5f, size * 0.5f},
             iconColor);
    return b;
}

// A labelled switch row: the whole row is the toggle; the knob moves right and turns green while on.
Toggle* MakeSwitchRow(const std::string& name, Transform* parent, const std::string& key, Vector2 anchor,
                      Vector2 position, Vector2 size) {
    RectTransform* row = MakeRect(name, parent, anchor, position, size);
    auto* hit = row->gameObject()->AddComponent<Image>();
    // An invisible image over the whole row, so that a tap on the label or on the gap beside it
    // also reaches the toggle.
    hit->setColor({0, 0, 0, 0});
    Text* label = MakeLabel("Label", row, key, 38, WHITE, TextAnchor::MiddleLeft);
    // Keeps 140 units free at the right end for the switch, which is 128 wide, so a long label
    // doesn't run under it.
    label->rectTransform()->setOffsetMax({-140, 0});
    RectTransform* rt = MakeRect("Switch", row, {1, 0.5f}, {-64, 0}, {128, 64});
    auto* track = rt->gameObject()->AddComponent<Image>();
    track->setColor({1, 1, 1, 0.25f});
    track->setCornerRoundness(0.5f);
    track->raycastTarget = false;
    // Nothing slides here: there are two knobs. This one rests at the left of the track and
    // belongs to the off state.
    Image* off = UIFactory::CreateImage("Off", rt, WHITE);
    off->rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
    off->rectTransform()->setSizeDelta({52, 52});
    off->rectTransform()->setAnchoredPosition({34, 0});
    off->setCornerRoundness(0.5f);
    off->raycastTarget = false;
    // Covers the whole track and is created after "Off", so while shown it hides the left knob and
    // presents its own at the right. Its position of -34 mirrors the 34 of the left knob.
    Image* on = UIFactory::CreateImage("On", rt, SEATS[2]);
    on->rectTransform()->StretchToParent();
    on->setCornerRoundness(0.5f);
    on->raycastTarget = false;
    Image* knob = UIFactory::CreateImage("Knob", on->rectTransform(), WHITE);
    knob->rectTransform()->SetAnchors({1, 0.5f}, {1, 0.5f});
    knob->rectTransform()->setSizeDelta({52, 52});
    knob->rectTransform()->setAnchoredPosition({-34, 0});
    knob->setCornerRoundness(0.5f);
    knob->raycastTarget = false;
    auto* toggle = row->gameObject()->AddComponent<Toggle>();
    toggle->targetGraphic = track;
    // The toggle shows its state through this image, so the "On" knob has to stay a child of it.
    toggle->graphic = on;
    return toggle;
}

Image* MakeRoundImage(const std::string& name, engine::Transform* parent, Color color, Vector2 anchor, Vector2 pos,
                  Vector2 size) {
    RectTransform* rt = MakeRect(name, parent, anchor, pos, size);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->setColor(color);
    img->setCornerRoundness(0.5f);
    img->raycastTarget = false;
    return img;
}

// A big number with a soft drop shadow, for text that sits over the 3D arena.
Text* MakeShadowedText(const std::string& name, engine::Transform* parent, const std::string& text, int size, Color color,
                   float drop) {
    // The shadow is a separate Text made before the main one, so that it lies underneath. It gets
    // its string only here: a caller that changes the returned text must change the shadow sibling
    // too.
    Text* shadow = UIFactory::CreateText(name + "Shadow", parent, text, size, DROP_SHADOW, TextAnchor::MiddleCenter, FontStyle::Bold);
    shadow->rectTransform()->StretchToParent();
    // Moving both offsets by the same amount shifts the rect without resizing it; a drop of 4 puts
    // the shadow 4 units lower.
    shadow->rectTransform()->setOffsetMin({0, -drop});
    shadow->rectTransform()->setOffsetMax({0, -drop});
    shadow->setHorizontalOverflow(HorizontalWrapMode::Overflow);
    shadow->setVerticalOverflow(VerticalWrapMode::Overflow);
    shadow->raycastTarget = false;
    Text* t = UIFactory::CreateText(name, parent, text, size, color, TextAnchor::MiddleCenter, FontStyle::Bold);
    t->rectTransform()->StretchToParent();
    t->setHorizontalOverflow(HorizontalWrapMode::Overflow);
    t->setVerticalOverflow(VerticalWrapMode::Overflow);
    t->raycastTarget = false;
    return t;
}

}  // namespace uistyle
