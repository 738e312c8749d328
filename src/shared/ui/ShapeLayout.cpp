/*
 * Places UI rectangles to suit the shape of the screen and places them again when it changes.
 * ShapeLayout picks one of two placements, FitRegion shrinks a block into part of its parent, and
 * CoverScreen undoes its parent's inset. The first two store the versions they last laid out for,
 * so a frame without changes costs them only a comparison, while CoverScreen recomputes every
 * frame.
 */
#include "shared/ui/ShapeLayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

namespace uistyle {

void Placement::ApplyTo(engine::ui::RectTransform* rt) const {
    // A negative anchorMax.x means unset: both anchors then share one point and size is the full
    // size. Stretched from {0, 0} to {1, 1}, with a centred pivot and zero position, a size of
    // {-40, -40} leaves 20 units free on each side.
    const bool stretched = anchorMax.x >= 0.0f;
    if (pivot.x >= 0.0f) rt->setPivot(pivot);
    rt->SetAnchors(anchor, stretched ? anchorMax : anchor);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(position);
    if (scale > 0.0f) rt->setLocalScale({scale, scale, 1.0f});
}

bool IsPortrait() { return engine::Screen::height() > engine::Screen::width(); }

ShapeLayout* ShapeLayout::Add(engine::ui::RectTransform* rt, const Placement& landscape, const Placement& portrait) {
    auto* s = rt->gameObject()->GetComponent<ShapeLayout>();
    if (!s) s = rt->gameObject()->AddComponent<ShapeLayout>();
    s->landscape = landscape;
    s->portrait = portrait;
    s->screenVersion_ = ~0u;
    s->Apply();
    return s;
}

void ShapeLayout::Update() {
    if (engine::Screen::version() != screenVersion_) Apply();
}

void ShapeLayout::Apply() {
    // Stored before the cast, so an object without a RectTransform is not tried again until the
    // screen changes.
    screenVersion_ = engine::Screen::version();
    if (auto* rt = dynamic_cast<engine::ui::RectTransform*>(transform())) (IsPortrait() ? portrait : landscape).ApplyTo(rt);
}

FitRegion* FitRegion::Add(engine::ui::RectTransform* rt, engine::Vector2 size, const Region& landscape, const Region& portrait,
                          engine::Vector2 portraitSize) {
    auto* f = rt->gameObject()->AddComponent<FitRegion>();
    f->size = size;
    f->portraitSize = portraitSize;
    f->landscape = landscape;
    f->portrait = portrait;
    f->Apply();
    return f;
}

void FitRegion::Update() {
    auto* parent = dynamic_cast<engine::ui::RectTransform*>(transform()->parent());
    if (engine::Screen::version() != screenVersion_ || (parent && parent->layoutVersion() != parentVersion_)) Apply();
}

void FitRegion::Apply() {
    auto* rt = dynamic_cast<engine::ui::RectTransform*>(transform());
    auto* parent = rt ? dynamic_cast<engine::ui::RectTransform*>(rt->parent()) : nullptr;
    const bool tall = IsPortrait();
    const engine::Vector2 size = tall && portraitSize.x > 0.0f ? portraitSize : this->size;
    // Leaving before the versions are stored keeps a first layout pending: Update tries again next
    // frame until there is a parent and a positive size.
    if (!parent || size.x <= 0.0f || size.y <= 0.0f) return;
    screenVersion_ = engine::Screen::version();
    const engine::Rect pr = parent->rect();
    parentVersion_ = parent->layoutVersion();
    const Region& r = tall ? portrait : landscape;
    const float x0 = pr.x + pr.width * r.anchorMin.x + r.offsetMin.x, x1 = pr.x + pr.width * r.anchorMax.x + r.offsetMax.x;
    const float y0 = pr.y + pr.height * r.anchorMin.y + r.offsetMin.y, y1 = pr.y + pr.height * r.anchorMax.y + r.offsetMax.y;
    // A 1000 x 800 block in a 900 x 400 region gets min(1, 0.9, 0.5) = 0.5. The floor of 0.1 keeps
    // the scale positive when insets larger than the parent make the region negative.
    float scale = std::min({1.0f, (x1 - x0) / size.x, (y1 - y0) / size.y});
    if (scale < 0.1f) scale = 0.1f;
    rt->setPivot(align);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->setSizeDelta(size);
    // The anchors sit at the parent's lower-left corner, so pr.x and pr.y are subtracted to
    // measure from there.
    rt->setAnchoredPosition({x0 + (x1 - x0) * align.x - pr.x, y0 + (y1 - y0) * align.y - pr.y});
    rt->setLocalScale({scale, scale, 1.0f});
}

void CoverScreen::Apply() {
    auto* rt = dynamic_cast<engine::ui::RectTransform*>(transform());
    auto* parent = rt ? dynamic_cast<engine::ui::RectTransform*>(rt->parent()) : nullptr;
    if (!parent) return;
    engine::Vector3 c[4];
    parent->GetWorldCorners(c);
    const float scale = parent->lossyScale().x > 1e-6f ? parent->lossyScale().x : 1.0f;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    rt->SetAnchors({0, 0}, {1, 1});
    // Offsets are in the parent's units, hence the division: a left edge at 60 with scale 2 needs
    // an offset of -30 to reach 0.
    rt->setOffsetMin({-c[0].x / scale, -c[0].y / scale});
    rt->setOffsetMax({(w - c[2].x) / scale, (h - c[2].y) / scale});
}

}  // namespace uistyle
