/*
 * Assembles small widget hierarchies out of GameObjects and hands back the component a caller is
 * most likely to keep working with. The larger builders are stacked on the smaller ones: a button
 * is a panel plus a label, and a panel is two images, one inside the other. Children are attached
 * to their parent's transform, and the button later finds the panel's inner image by its name
 * "Face".
 */
#include "engine/ui/UIFactory.h"

#include <algorithm>
#include <cctype>

#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

namespace {
RectTransform* RT(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

std::string Upper(std::string s) {
    // The cast to unsigned char matters, since toupper is undefined for negative values other than
    // EOF, which plain char can hold for non-ASCII text.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

Canvas* UIFactory::CreateCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    auto* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    auto* s = go->AddComponent<CanvasScaler>();
    s->referenceResolution = {1920, 1080};
    s->matchWidthOrHeight = 0.5f;
    // Comes last so that the refresh already sees the sorting order and the scaler's settings.
    c->Refresh();
    return c;
}

RectTransform* UIFactory::CreateRect(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                                     Vector2 size) {
    RectTransform* rt = RT(GameObject::Create<RectTransform>(name, parent));
    // Both anchors are the same point, so the parent adds no extent and the size delta is the
    // whole size.
    rt->SetAnchors(anchor, anchor);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(position);
    return rt;
}

Image* UIFactory::CreateImage(const std::string& name, Transform* parent, Color color, float cornerRadius) {
    GameObject* go = GameObject::Create<RectTransform>(name, parent);
    auto* img = go->AddComponent<Image>();
    img->setColor(color);
    img->setCornerRadius(cornerRadius);
    return img;
}

Text* UIFactory::CreateText(const std::string& name, Transform* parent, const std::string& text, int size, Color color,
                            TextAnchor align, FontStyle style) {
    GameObject* go = GameObject::Create<RectTransform>(name, parent);
    RT(go)->StretchToParent();
    auto* t = go->AddComponent<Text>();
    t->setText(text);
    t->setFontSize(size);
    t->setColor(color);
    t->setAlignment(align);
    t->setFontStyle(style);
    return t;
}

Image* UIFactory::CreatePanel(const std::string& name, Transform* parent, Color face, float cornerRadius, float edge) {
    // The object itself is the darker edge; the face sits on it, raised by `edge`.
    Image* base = CreateImage(name, parent, Darker(face), cornerRadius);
    Image* top = CreateImage("Face", base->transform(), face, cornerRadius);
    auto* rt = top->rectTransform();
    rt->StretchToParent();
    // Lifts only the bottom edge, after the stretch has set all four: with an edge of 8, the
    // lowest 8 units of the base stay visible.
    rt->setOffsetMin({0, edge});
    // The face covers most of the base, so it must let pointer hits through to the object that is
    // returned.
    top->raycastTarget = false;
    return base;
}

Button* UIFactory::CreateButton(const std::string& name, Transform* parent, const std::string& label, Color face,
                                Color labelColor, int fontSize) {
    Image* panel = CreatePanel(name, parent, face, 0.0f, 8.0f);
    // Base and face need the same roundness, or their corners would not line up; this replaces the
    // zero radius passed to CreatePanel.
    panel->setCornerRoundness(0.18f);
    panel->transform()->Find("Face")->gameObject()->GetComponent<Image>()->setCornerRoundness(0.18f);
    auto* button = panel->gameObject()->AddComponent<Button>();
    Image* faceImage = panel->transform()->Find("Face")->gameObject()->GetComponent<Image>();
    button->targetGraphic = faceImage;
    Text* t = CreateText("Label", faceImage->transform(), Upper(label), fontSize, labelColor);
    t->raycastTarget = false;
    return button;
}

RawImage* UIFactory::CreateGradient(const std::string& name, Transform* parent, Color bottom, Color top) {
    GameObject* go = GameObject::Create<RectTransform>(name, parent);
    RT(go)->StretchToParent();
    auto* raw = go->AddComponent<RawImage>();
    // Two rows are enough, as sampling blends between them. Their centres lie at 0.25 and 0.75 of
    // the height, which is the span the uv rectangle below covers.
    ImageData img(1, 2);
    img.SetPixel(0, 0, Color32::FromColor(top));
    img.SetPixel(0, 1, Color32::FromColor(bottom));
    raw->setTexture(Texture2D::FromImage(img));
    // Sample between the two pixel centres so the ends are the pure colours.
    raw->setUvRect({0, 0.25f, 1, 0.5f});
    raw->raycastTarget = false;
    return raw;
}

}  // namespace engine::ui
