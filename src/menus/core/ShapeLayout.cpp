/*
 * Compares the width and height of its own rect in LateUpdate and rewrites the blocks only when
 * the shape flips, while Add and OnEnable force a rewrite.
 */
#include "menus/core/ShapeLayout.h"

#include "engine/ui/RectTransform.h"

void ShapeLayout::Add(engine::ui::RectTransform* rt, Place wide, Place tall) {
    if (!rt) return;
    // Only the pointer is kept, so rt must outlive this layout's use of it.
    _entries.push_back({rt, wide, tall});
    Apply(true);
}

void ShapeLayout::OnEnable() { Apply(true); }

void ShapeLayout::LateUpdate() { Apply(false); }

void ShapeLayout::Apply(bool force) {
    auto* own = dynamic_cast<engine::ui::RectTransform*>(transform());
    if (!own) return;
    const auto r = own->rect();
    // A square counts as wide: 800 by 800 gives false.
    const bool tall = r.height > r.width;
    if (_applied && !force && tall == _tall) return;
    _tall = tall;
    _applied = true;
    for (const Entry& e : _entries) {
        const Place& p = tall ? e.tall : e.wide;
        e.rt->SetAnchors(p.anchor, p.anchor);
        e.rt->setAnchoredPosition(p.position);
        e.rt->setSizeDelta(p.size);
    }
}
