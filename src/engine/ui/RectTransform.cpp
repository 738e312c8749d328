/*
 * Solves a rectangle from its anchors, pivot, size delta and anchored position against the
 * parent's rectangle, and writes the result to the local position. Layout is pulled: readers call
 * EnsureLayout, which settles the parent first and runs Apply only if something changed. A child
 * remembers the parent's layoutVersion_ it was solved against, so a resized parent needs to notify
 * nobody. Direct changes to the local position are noticed by comparing it with appliedLocal_ and
 * are folded into the anchored position.
 */
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
}  // namespace

void RectTransform::OnHierarchyChanged() {
    // Layout is pulled lazily; a new parent is noticed by EnsureLayout.
}

void RectTransform::OnTransformParentChanged() {
    // SetParent rewrote the local position to keep the world placement; the rectangle keeps its
    // anchored values instead, so that change must not read as a move by the user.
    Vector3 lp = localPosition();
    // With the current position recorded as applied, SyncFromLocal finds no difference to add.
    // Clearing applied_ makes the next EnsureLayout solve against the new parent.
    appliedLocal_ = {lp.x, lp.y};
    applied_ = false;
}

// Turns a direct move into an anchored one: applied at x 100, moved to 130, an anchored x of 20
// becomes 50.
void RectTransform::SyncFromLocal() const {
    Vector3 lp = localPosition();
    if (lp.x != appliedLocal_.x || lp.y != appliedLocal_.y) {
        anchoredPosition_ += Vector2(lp.x - appliedLocal_.x, lp.y - appliedLocal_.y);
        appliedLocal_ = {lp.x, lp.y};
    }
}

Rect RectTransform::ParentRect() const {
    // The cast is repeated only when the parent changes. With no parent, or one that is not a
    // RectTransform, the result is an empty rectangle.
    if (parent() != layoutParent_) {
        layoutParent_ = parent();
        parentRect_ = dynamic_cast<const RectTransform*>(layoutParent_);
    }
    if (!parentRect_) return {};
    parentRect_->EnsureLayout();
    // Read after the parent has settled; an earlier read would store an outdated version and cause
    // a needless Apply later.
    parentLayoutVersion_ = parentRect_->layoutVersion_;
    return parentRect_->rect_;
}

// Example on x: a parent from -100 to 100, anchors 0 and 1, size delta -20, pivot 0.5 and anchored
// position 0 give size 180, position 0 and a rectangle from -90 to 90.
void RectTransform::Apply() const {
    if (applying_) return;
    SyncFromLocal();
    Rect pr = ParentRect();
    Vector2 aMin{pr.x + pr.width * anchorMin_.x, pr.y + pr.height * anchorMin_.y};
    Vector2 aMax{pr.x + pr.width * anchorMax_.x, pr.y + pr.height * anchorMax_.y};
    Vector2 size = aMax - aMin + sizeDelta_;
    Vector2 ref{aMin.x + (aMax.x - aMin.x) * pivot_.x, aMin.y + (aMax.y - aMin.y) * pivot_.y};
    Vector2 pos = ref + anchoredPosition_;
    // The pivot is the local origin, so the rectangle starts at minus the pivot's share of the
    // size.
    Rect r{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};

    Vector3 lp = localPosition();
    if (lp.x != pos.x || lp.y != pos.y) {
        // While this is set, a call back into the layout from setLocalPosition returns at once
        // instead of recursing.
        applying_ = true;
        const_cast<RectTransform*>(this)->setLocalPosition({pos.x, pos.y, lp.z});
        applying_ = false;
    }
    appliedLocal_ = pos;
    // A pure move leaves the version alone: children are placed relative to this object and need
    // no new layout.
    if (!(r.x == rect_.x && r.y == rect_.y && r.width == rect_.width && r.height == rect_.height)) {
        rect_ = r;
        ++layoutVersion_;
    }
    applied_ = true;
}

void RectTransform::EnsureLayout() const {
    if (applying_) return;
    if (!applied_ || parent() != layoutParent_) { Apply(); return; }
    if (parentRect_) {
        // The parent, and through it the ancestors, must settle first or the version compared next
        // could be outdated.
        parentRect_->EnsureLayout();
        if (parentRect_->layoutVersion_ != parentLayoutVersion_) { Apply(); return; }
    }
    Vector3 lp = localPosition();
    if (lp.x != appliedLocal_.x || lp.y != appliedLocal_.y) Apply();
}

// Size delta and anchored position stay, so the rectangle changes: in a parent 200 wide, with both
// anchors at 0 and size delta 50, moving the x maximum to 1 makes it 250 wide.
void RectTransform::setAnchorMin(Vector2 v) { EnsureLayout(); anchorMin_ = v; Apply(); }
void RectTransform::setAnchorMax(Vector2 v) { EnsureLayout(); anchorMax_ = v; Apply(); }
// Both anchors change before one Apply, so no layout is solved with only one of them moved.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    EnsureLayout();
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}
// With the anchors together the pivot point stays and the rectangle shifts around it: at width
// 100, going from 0.5 to 0 turns -50..50 into 0..100.
void RectTransform::setPivot(Vector2 v) { EnsureLayout(); pivot_ = v; Apply(); }
void RectTransform::setSizeDelta(Vector2 v) { EnsureLayout(); sizeDelta_ = v; Apply(); }

Vector2 RectTransform::anchoredPosition() const {
    EnsureLayout();
    return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(Vector2 v) {
    // Absorbs a pending direct move into the old value. Otherwise Apply would add it to the new
    // one: after a move by 5, setting 10 would give 15.
    EnsureLayout();
    anchoredPosition_ = v;
    Apply();
}

// Distance from the lower-left anchor to the lower-left corner: size delta -20, pivot 0.5 and
// position 0 give 10, and offsetMax gives -10.
Vector2 RectTransform::offsetMin() const {
    Vector2 ap = anchoredPosition();
    return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
    Vector2 ap = anchoredPosition();
    return {ap.x + sizeDelta_.x * (1.0f - pivot_.x), ap.y + sizeDelta_.y * (1.0f - pivot_.y)};
}

void RectTransform::setOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    sizeDelta_ -= d;
    // Shifting by the rest of the pivot share holds the opposite corner still: at pivot 0.5, going
    // from 10 to 30 turns size delta -20 into -40 and position 0 into 10, and offsetMax stays -10.
    anchoredPosition_ += Vector2(d.x * (1.0f - pivot_.x), d.y * (1.0f - pivot_.y));
    Apply();
}

void RectTransform::setOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sizeDelta_ += d;
    // Mirror of setOffsetMin: the pivot's own share keeps the lower-left corner fixed.
    anchoredPosition_ += Vector2(d.x * pivot_.x, d.y * pivot_.y);
    Apply();
}

Rect RectTransform::rect() const {
    EnsureLayout();
    return rect_;
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0};
    corners[1] = {r.xMin(), r.yMax(), 0};
    corners[2] = {r.xMax(), r.yMax(), 0};
    corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    // Must come before the matrix is read, because settling the layout may rewrite the local
    // position.
    GetLocalCorners(corners);
    const Matrix4x4& m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint3x4(corners[i]);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    EnsureLayout();
    int a = axis == Axis::Horizontal ? 0 : 1;
    Rect pr = ParentRect();
    float parentSize = a == 0 ? pr.width : pr.height;
    // Removes the part the anchors already supply: size 150 in a parent of 200 with anchors 0 and
    // 1 stores -50. With the anchors together it stores the size itself.
    Set(sizeDelta_, a, size - parentSize * (Get(anchorMax_, a) - Get(anchorMin_, a)));
    Apply();
}

// Zero offsets on both sides make the edges match the parent's, whatever the pivot, which is left
// unchanged.
void RectTransform::StretchToParent() {
    EnsureLayout();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
    Apply();
}

}  // namespace engine::ui
