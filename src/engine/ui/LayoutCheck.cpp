/*
 * Collects what the screen-space canvases draw and turns layout problems into a list of issues. A
 * walk over each canvas tests texts one by one and gathers texts, large veils and pointer handlers
 * along the way. The pairwise tests come after all the walks, because a veil or a second text may
 * belong to another canvas. Handlers are then confirmed by a raycast at their centre before they
 * are compared. Rectangles are compared in screen pixels, with the tolerance from the options.
 */
#include "engine/ui/LayoutCheck.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIWalk.h"

namespace engine::ui {

namespace {

// depth numbers the graphics of one canvas in walk order, so a higher number at the same sortOrder
// means drawn later.
struct Drawn {
    Transform* t = nullptr;
    Rect rect;  // screen pixels, clipped
    int sortOrder = 0, depth = 0;
    std::string text;
};

// Climbs from the object and puts each parent's name in front, giving for example
// "HUD/Panel/Label". A nested canvas does not end the path, since it still has a parent.
std::string PathOf(const Transform* t) {
    std::string path;
    for (; t; t = t->parent()) {
        const bool root = t->gameObject()->GetComponent<Canvas>() && !t->parent();
        path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
        if (root) break;
    }
    return path;
}

// The climb starts at b itself, so an object counts as its own ancestor.
bool IsAncestor(const Transform* a, const Transform* b) {
    for (const Transform* t = b; t; t = t->parent())
        if (t == a) return true;
    return false;
}

// True along one line of descent, such as a button and its label; siblings are not related.
bool Related(const Transform* a, const Transform* b) { return IsAncestor(a, b) || IsAncestor(b, a); }

// Gives the upright box around the four transformed corners, so a rotated rectangle grows: a 10 x
// 10 square turned by 45 degrees yields about 14 x 14.
Rect WorldRect(const RectTransform* rt, const Rect& local) {
    Vector3 c[4] = {{local.xMin(), local.yMin(), 0}, {local.xMin(), local.yMax(), 0},
                    {local.xMax(), local.yMax(), 0}, {local.xMax(), local.yMin(), 0}};
    const Matrix4x4& m = rt->localToWorldMatrix();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vector3& p : c) {
        p = m.MultiplyPoint3x4(p);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

// With tol 2 and an outer edge at 0, an inner edge at -2 still passes and one at -3 does not.
bool Inside(const Rect& inner, const Rect& outer, float tol) {
    return inner.xMin() >= outer.xMin() - tol && inner.yMin() >= outer.yMin() - tol &&
           inner.xMax() <= outer.xMax() + tol && inner.yMax() <= outer.yMax() + tol;
}

// The shared area must exceed tol in both directions: a strip 100 long but 1.5 wide is no overlap
// at tol 2.
bool Overlap(const Rect& a, const Rect& b, float tol) {
    const Rect i = detail::Intersect(a, b);
    return i.width > tol && i.height > tol;
}

bool Empty(const Rect& r) { return r.width <= 0.0f || r.height <= 0.0f; }

// What a tap at the point reaches: the handler the event system would send it to.
GameObject* TapTarget(Vector2 p) {
    // A press handler wins over a click handler, the same order CheckLayout uses to gather
    // handlers, so the two results can be compared directly.
    GameObject* hit = EventSystem::current().RaycastTop(p).gameObject;
    if (GameObject* h = GetEventHandler<IPointerDownHandler>(hit)) return h;
    return GetEventHandler<IPointerClickHandler>(hit);
}

bool DrawnLater(const Drawn& a, const Drawn& b) {
    return a.sortOrder > b.sortOrder || (a.sortOrder == b.sortOrder && a.depth > b.depth);
}

// Whether a veil drawn later lies over the text's middle.
bool Covered(const Drawn& d, const std::vector<Drawn>& veils) {
    // Only the centre is tested, so a veil that touches just a corner of the text does not cover
    // it.
    const Vector2 c = d.rect.center();
    for (const Drawn& p : veils)
        if (DrawnLater(p, d) && p.rect.Contains(c) && !Related(p.t, d.t)) return true;
    return false;
}

}  // namespace

// Gives for example "text-offscreen HUD/Title at (10, 20) 300 x 40"; an overlap names the second
// object after "and". snprintf cuts numbers too long for the buffer.
std::string LayoutIssue::ToString() const {
    char r[96];
    std::snprintf(r, sizeof r, " at (%.0f, %.0f) %.0f x %.0f", rect.x, rect.y, rect.width, rect.height);
    return kind + " " + path + (other.empty() ? "" : " and " + other) + r;
}

std::vector<LayoutIssue> CheckLayout(const LayoutCheckOptions& options) {
    // Comes first so the walk measures current layout rather than pending changes.
    Canvas::ForceUpdateCanvases();
    const Rect screen = Empty(options.screen) ? Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}
                                              : options.screen;
    // The device's own safe area: the game's overlays (the ad banner) may use the strip they cover.
    const Rect safe = Empty(options.safeArea) ? Screen::deviceSafeArea() : options.safeArea;
    const float tol = options.tolerance;
    std::vector<LayoutIssue> issues;
    std::vector<Drawn> texts, veils;
    std::vector<GameObject*> handlers;

    for (Canvas* canvas : Canvas::RootCanvases()) {
        // World-space rectangles are not in screen pixels and could not be compared with the
        // screen.
        if (canvas->renderMode == RenderMode::WorldSpace) continue;
        int depth = 0;
        auto fn = [&](Graphic* g, RectTransform* rt, const UINodeState& st, bool hidden) {
            // Counted before the early returns, so skipped graphics keep their place in the draw
            // order.
            ++depth;
            if (hidden || st.alpha < 0.05f) return;
            if (g->raycastTarget && st.blocksRaycasts && st.interactable) {
                GameObject* h = GetEventHandler<IPointerDownHandler>(g->gameObject());
                if (!h) h = GetEventHandler<IPointerClickHandler>(g->gameObject());
                // Several graphics can lead to one handler, such as a button's background and
                // label, so it is stored once.
                if (h && std::find(handlers.begin(), handlers.end(), h) == handlers.end()) handlers.push_back(h);
            }
            auto* text = g->uiKind() == kUIGraphic ? dynamic_cast<Text*>(g) : nullptr;
            if (!text) {
                // Only what hides a whole screen counts as covering: a veil or a full picture.
                Rect r = WorldRect(rt, rt->rect());
                if (st.clipped) r = detail::Intersect(r, st.clip);
                // On a 1000 x 2000 screen a veil needs 1,000,000 visible pixels. A colour alpha of
                // 0.6 under a group alpha of 0.8 gives 0.48 and does not count.
                if (st.alpha * g->color().a >= 0.5f && r.width * r.height >= 0.5f * screen.width * screen.height)
                    veils.push_back({rt, r, canvas->sortingOrder, depth, {}});
                return;
            }
            if (text->text().empty() || text->color().a < 0.05f) return;
            const Text::Extent e = text->Measure();
            if (Empty(e.ink)) return;
            // The words as drawn, so a shadow matches its coloured text.
            std::u32string words;
            for (const TextRun& run : ParseRichText(text->text(), text->supportRichText())) words += run.text;
            Drawn d{rt, WorldRect(rt, e.ink), canvas->sortingOrder, depth, EncodeUtf8(words)};
            const Rect box = WorldRect(rt, rt->rect());
            const bool overflows = text->horizontalOverflow() == HorizontalWrapMode::Overflow ||
                                   text->verticalOverflow() == VerticalWrapMode::Overflow;
            // Lets ink pass the box a little, in proportion to the font: size 40 at scale 1.5 with
            // tolerance 2 allows 2 + 0.08 * 40 * 1.5 = 6.8 pixels.
            const float slack = tol + 0.08f * static_cast<float>(text->appliedFontSize()) * canvas->scaleFactor();
            // Truncation is reported in any overflow mode; the box matters only when neither
            // direction may overflow.
            if (e.truncated || (!overflows && !Inside(d.rect, box, slack)))
                issues.push_back({"text-overflow", PathOf(rt), "", d.rect});
            if (e.brokeWord) issues.push_back({"text-split", PathOf(rt), "", d.rect});
            // Clipping follows the fit test, so a scroll position cannot make a text look as if it
            // fits, and precedes the screen test, so clipped-off parts do not count as offscreen.
            if (st.clipped) d.rect = detail::Intersect(d.rect, st.clip);
            if (Empty(d.rect)) return;
            if (!Inside(d.rect, screen, tol)) issues.push_back({"text-offscreen", PathOf(rt), "", d.rect});
            texts.push_back(std::move(d));
        };
        detail::WalkScale scale(canvas->scaleFactor());
        detail::Walk(canvas->transform(), UINodeState{}, fn);
    }

    // Texts in plain sight drawn over each other (a shadow repeats its text, so same words pass).
    std::vector<const Drawn*> seen;
    // seen points into texts, so texts must not grow from here on.
    for (const Drawn& d : texts)
        if (!Covered(d, veils)) seen.push_back(&d);
    // Starting j after i visits each pair once: four texts give six comparisons.
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (std::size_t j = i + 1; j < seen.size(); ++j)
            if (seen[i]->text != seen[j]->text && !Related(seen[i]->t, seen[j]->t) &&
                Overlap(seen[i]->rect, seen[j]->rect, tol))
                issues.push_back({"text-overlap", PathOf(seen[i]->t), PathOf(seen[j]->t), detail::Intersect(seen[i]->rect, seen[j]->rect)});

    // Tappable things a tap at their centre reaches.
    std::vector<std::pair<GameObject*, Rect>> taps;
    for (GameObject* h : handlers) {
        auto* rt = dynamic_cast<RectTransform*>(h->transform());
        if (!rt) continue;
        Rect r = detail::WorldRectOf(rt);
        // A scroll list's cells count only where the list shows them.
        for (Transform* t = rt->parent(); t; t = t->parent())
            for (const auto& c : t->gameObject()->components())
                if (auto* u = dynamic_cast<UIBehaviour*>(c.get()); u && u->enabled() && u->uiKind() == kUIClipper)
                    if (auto* crt = dynamic_cast<RectTransform*>(t)) r = detail::Intersect(r, detail::WorldRectOf(crt));
        // A handler that is fully clipped, or whose centre answers to something else such as a
        // popup above it, drops out of both tap checks.
        if (Empty(r) || TapTarget(r.center()) != h) continue;
        if (!Inside(r, safe, tol)) issues.push_back({"tap-unsafe", PathOf(rt), "", r});
        taps.push_back({h, r});
    }
    // Nested handlers pass, such as a close button inside a tappable panel.
    for (std::size_t i = 0; i < taps.size(); ++i)
        for (std::size_t j = i + 1; j < taps.size(); ++j)
            if (!Related(taps[i].first->transform(), taps[j].first->transform()) && Overlap(taps[i].second, taps[j].second, tol))
                issues.push_back({"tap-overlap", PathOf(taps[i].first->transform()), PathOf(taps[j].first->transform()),
                                  detail::Intersect(taps[i].second, taps[j].second)});
    return issues;
}

}  // namespace engine::ui
