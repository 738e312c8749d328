/*
 * Visits a branch of the scene depth first and hands the graphics it meets to fn with the state
 * they inherit. That state travels by value: groups, effects and clips on an object change its
 * copy, which then passes to its children, so siblings never affect one another. Component lookups
 * are cached on the RectTransform between walks. The canvas scale is kept apart in one shared
 * float, which Walk does not set; a WalkScale held around the walk sets it and then restores the
 * previous value.
 */
#pragma once
// The canvas walk shared by drawing and raycasting (internal to the UI module).
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui::detail {

// The scale of the canvas being walked, so labels need not look their canvas up.
inline float& CurrentWalkScale() {
    static float s = 0.0f;
    return s;
}
struct WalkScale {
    float saved;
    explicit WalkScale(float s) : saved(CurrentWalkScale()) { CurrentWalkScale() = s; }
    ~WalkScale() { CurrentWalkScale() = saved; }
};

// The upright box around the four corners. A square of side 10 turned by 45 degrees gives a box
// about 14.1 wide, so clipping to it is looser than the turned shape.
inline Rect WorldRectOf(const RectTransform* rt) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    float x0 = std::min(std::min(c[0].x, c[1].x), std::min(c[2].x, c[3].x));
    float x1 = std::max(std::max(c[0].x, c[1].x), std::max(c[2].x, c[3].x));
    float y0 = std::min(std::min(c[0].y, c[1].y), std::min(c[2].y, c[3].y));
    float y1 = std::max(std::max(c[0].y, c[1].y), std::max(c[2].y, c[3].y));
    return Rect::MinMax(x0, y0, x1, y1);
}

// Rectangles that do not meet give zero size, not a negative one: x ranges 0..10 and 20..30 yield
// 20..20.
inline Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// fn(Graphic*, RectTransform*, const UINodeState&, bool hidden) for every active enabled graphic,
// in draw order.
template <class F>
void Walk(Transform* t, UINodeState st, F& fn) {
    GameObject* go = t->gameObject();
    // Stopping here drops the whole branch, so descendants need no check of their ancestors.
    if (!go->activeSelf()) return;
    RectTransform* rt = typeid(*t) == typeid(RectTransform) ? static_cast<RectTransform*>(t)
                                                             : dynamic_cast<RectTransform*>(t);
    // Must come before fn and WorldRectOf, which work from the laid-out rectangle.
    if (rt) rt->EnsureLayout();
    Graphic* graphic = nullptr;
    bool clipper = false, hideGraphic = false;
    const auto& comps = go->components();
    const std::vector<UIBehaviour*>* uis = nullptr;
    std::vector<UIBehaviour*> scratch;
    if (rt) {
        UIComponentCache& cache = rt->uiCache();
        // The type is compared as well as the address, because a new component may be allocated
        // where a deleted one stood.
        bool valid = cache.components.size() == comps.size();
        for (std::size_t i = 0; valid && i < comps.size(); ++i)
            valid = cache.components[i] == comps[i].get() && cache.types[i] == &typeid(*comps[i]);
        if (!valid) {
            cache.components.clear();
            cache.types.clear();
            cache.ui.clear();
            for (const auto& c : comps) {
                cache.components.push_back(c.get());
                cache.types.push_back(&typeid(*c));
                if (auto* u = dynamic_cast<UIBehaviour*>(c.get())) cache.ui.push_back(u);
            }
        }
        uis = &cache.ui;
    } else {
        for (std::size_t i = 1; i < comps.size(); ++i)
            if (auto* u = dynamic_cast<UIBehaviour*>(comps[i].get())) scratch.push_back(u);
        uis = &scratch;
    }
    for (UIBehaviour* u : *uis) {
        if (!u->enabled()) continue;
        switch (u->uiKind()) {
            case kUIGraphic:
                if (!graphic) graphic = static_cast<Graphic*>(u);
                break;
            case kUICanvasGroup: {
                auto* g = static_cast<CanvasGroup*>(u);
                // Nested groups multiply: alpha 0.5 inside 0.5 gives 0.25, while
                // ignoreParentGroups restarts at 0.5. The result also applies to this object's own
                // graphic, since fn runs after the loop.
                if (g->ignoreParentGroups) {
                    st.alpha = g->alpha;
                    st.interactable = g->interactable;
                    st.blocksRaycasts = g->blocksRaycasts;
                } else {
                    st.alpha *= g->alpha;
                    st.interactable = st.interactable && g->interactable;
                    st.blocksRaycasts = st.blocksRaycasts && g->blocksRaycasts;
                }
                break;
            }
            case kUIEffect: {
                auto* e = static_cast<UIEffect*>(u);
                // The strongest factor wins, so nested effects of 0.3 and 0.8 give 0.8, not a sum.
                if (e->effectMode == UIEffect::EffectMode::Grayscale) st.grey = std::max(st.grey, e->effectFactor);
                break;
            }
            case kUIClipper:
                clipper = true;
                if (auto* m = dynamic_cast<Mask*>(u)) hideGraphic = !m->showMaskGraphic;
                break;
            default: break;
        }
    }
    if (graphic && rt) fn(graphic, rt, st, hideGraphic);
    // The clip is narrowed only after fn has run, so it binds the children and not the clipper's
    // own graphic.
    if (clipper && rt) {
        Rect r = WorldRectOf(rt);
        st.clip = st.clipped ? Intersect(st.clip, r) : r;
        st.clipped = true;
    }
    for (Transform* child : t->children()) Walk(child, st, fn);
}

}  // namespace engine::ui::detail
