/*
 * Moves a content rectangle through its anchored position, driven by drag events, the wheel, the
 * normalized setters and a per-frame step. The drag handlers record a start point and place the
 * content relative to it; LateUpdate measures the speed during a drag and, after release, spends
 * it as inertia or springs the content back. Both bounds are kept in the view's local space and go
 * stale when things move, so UpdateBounds has to run before CalculateOffset or the position maths
 * reads them. Position writes go through SetContentPosition, which refreshes the bounds again.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// Pointer id that stands for no drag. It has to equal the initial dragPointer_ in the header, or
// OnBeginDrag would refuse the first drag.
constexpr int kNone = 1 << 30;

// Shortens an overshoot so that it nears viewSize without reaching it, keeping the sign of over.
// With over 100 and viewSize 200: 100 * 0.55 / 200 = 0.275, 1 - 1 / 1.275 = 0.216, so about 43
// units remain.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(over);
}

// One step of a critically damped spring. The caller keeps speed between frames, since it is both
// read and updated; e approximates exp(-x), which keeps long frames from blowing up.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * e;
    float out = target + (change + temp) * e;
    // A step that passed the target stops on it with zero speed, so the spring does not swing back
    // and forth.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        speed = dt > 0 ? (out - target) / dt : 0.0f;
    }
    return out;
}

float Axis(Vector2 v, int a) { return a == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int a, float f) { (a == 0 ? v.x : v.y) = f; }
}  // namespace

RectTransform* ScrollRect::View() const { return viewport ? viewport : rectTransform(); }

// Takes the content's world corners into the view's space, so scale or rotation between the two is
// included in the box. Without a view or content the previous bounds stay.
void ScrollRect::UpdateBounds() {
    RectTransform* view = View();
    if (!view || !content) return;
    viewBounds_ = view->rect();
    Vector3 c[4];
    content->GetWorldCorners(c);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vector3 w : c) {
        Vector3 l = view->InverseTransformPoint(w);
        x0 = std::min(x0, l.x); x1 = std::max(x1, l.x);
        y0 = std::min(y0, l.y); y1 = std::max(y1, l.y);
    }
    // Content smaller than the view behaves as if it filled it, around its pivot.
    Vector2 pivot = content->pivot();
    // For a view 300 wide, content 200 wide and pivot 0.5, ex is 100 and both sides grow by 50;
    // with pivot 0 the right side takes it all.
    float ex = viewBounds_.width - (x1 - x0);
    if (ex > 0) { x0 -= ex * pivot.x; x1 += ex * (1.0f - pivot.x); }
    float ey = viewBounds_.height - (y1 - y0);
    if (ey > 0) { y0 -= ey * pivot.y; y1 += ey * (1.0f - pivot.y); }
    contentBounds_ = Rect::MinMax(x0, y0, x1, y1);
}

// Returns the correction that brings the content back over the view after a move by delta, zero on
// an axis that is covered or switched off. If the content's left edge would land 30 right of the
// view's, offset.x is -30.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 mn = contentBounds_.min() + delta, mx = contentBounds_.max() + delta;
    if (horizontal) {
        if (mn.x > viewBounds_.xMin()) offset.x = viewBounds_.xMin() - mn.x;
        else if (mx.x < viewBounds_.xMax()) offset.x = viewBounds_.xMax() - mx.x;
    }
    if (vertical) {
        if (mx.y < viewBounds_.yMax()) offset.y = viewBounds_.yMax() - mx.y;
        else if (mn.y > viewBounds_.yMin()) offset.y = viewBounds_.yMin() - mn.y;
    }
    return offset;
}

// Keeps the current coordinate on a locked axis. Callers check content first, as it is
// dereferenced here.
void ScrollRect::SetContentPosition(Vector2 p) {
    Vector2 cur = content->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) {
        content->setAnchoredPosition(p);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // A press stops the inertia, but a second finger during a drag leaves the speed alone.
    if (dragPointer_ == kNone) velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !content || !isActiveAndEnabled() || dragPointer_ != kNone) return;
    UpdateBounds();
    Vector2 local;
    // Starts from the press position, so the distance covered before the drag was recognised is
    // not lost.
    if (!ScreenPointToLocalPointInRectangle(View(), e.pressPosition, e.pressEventCamera(), local)) return;
    dragPointer_ = e.pointerId;
    pointerStart_ = local;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.pointerId != dragPointer_ || !content) return;
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(View(), e.position, e.pressEventCamera(), local)) return;
    UpdateBounds();
    // Computed from the drag's start rather than from the last event, so the rubber resistance
    // does not add up. The bounds describe the current position, hence the difference passed to
    // CalculateOffset.
    Vector2 pos = contentStart_ + (local - pointerStart_);
    Vector2 offset = CalculateOffset(pos - content->anchoredPosition());
    pos += offset;
    if (movementType == MovementType::Elastic) {
        // pos now sits on the edge; subtracting the shortened offset lets it go past by that much.
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, viewBounds_.width);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, viewBounds_.height);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.pointerId != dragPointer_) return;
    dragging_ = false;
    dragPointer_ = kNone;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    dragPointer_ = kNone;
    velocity = {};
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!content || !isActiveAndEnabled()) return;
    UpdateBounds();
    Vector2 d = e.delta;
    d.y = -d.y;
    // On a one-axis area the stronger wheel direction drives that axis: a delta of (3, 1) on a
    // vertical list becomes (0, 3).
    if (vertical && !horizontal) { if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x; d.x = 0; }
    if (horizontal && !vertical) { if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y; d.y = 0; }
    // One wheel notch scrolls about one line of a list.
    Vector2 pos = content->anchoredPosition() + d * (scrollSensitivity * 40.0f);
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - content->anchoredPosition());
    SetContentPosition(pos);
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    UpdateBounds();
    // Unscaled time keeps scrolling alive while the game's time scale is zero.
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity != Vector2{})) {
        Vector2 pos = content->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            float v = Axis(velocity, a);
            if (movementType == MovementType::Elastic && Axis(offset, a) != 0) {
                float p = SmoothDamp(Axis(pos, a), Axis(pos, a) + Axis(offset, a), v, elasticity, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
                SetAxis(pos, a, p);
            } else if (inertia) {
                // The power makes the decay independent of frame rate: at 0.135, half a second
                // leaves about 0.37 of the speed. Below one unit per second it is cut to zero so
                // the motion ends.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
                SetAxis(pos, a, Axis(pos, a) + v * dt);
            } else {
                v = 0.0f;
            }
            SetAxis(velocity, a, v);
        }
        if (movementType == MovementType::Clamped) {
            Vector2 off = CalculateOffset(pos - content->anchoredPosition());
            pos += off;
            // Hitting an edge kills the speed on that axis alone.
            if (off.x != 0) velocity.x = 0;
            if (off.y != 0) velocity.y = 0;
        }
        SetContentPosition(pos);
    }
    Vector2 now = content->anchoredPosition();
    // Blends in the content's real speed, with weight 1/6 at 60 frames per second, so one jerky
    // frame does not decide the fling. hasPrev_ guards the first frame, which has no earlier
    // position.
    if (dragging_ && inertia && dt > 0 && hasPrev_) {
        Vector2 nv = (now - prevPosition_) / dt;
        velocity = Vector2::LerpUnclamped(velocity, nv, std::min(1.0f, dt * 10.0f));
    }
    if (hasPrev_ && now != prevPosition_) onValueChanged.Invoke(normalizedPosition());
    prevPosition_ = now;
    hasPrev_ = true;
}

float ScrollRect::horizontalNormalizedPosition() {
    UpdateBounds();
    float hidden = contentBounds_.width - viewBounds_.width;
    // With nothing hidden the division is impossible, so the answer is one end or the other.
    if (hidden <= 0.0f) return contentBounds_.xMin() > viewBounds_.xMin() ? 1.0f : 0.0f;
    return (viewBounds_.xMin() - contentBounds_.xMin()) / hidden;
}

float ScrollRect::verticalNormalizedPosition() {
    UpdateBounds();
    float hidden = contentBounds_.height - viewBounds_.height;
    if (hidden <= 0.0f) return contentBounds_.yMin() > viewBounds_.yMin() ? 1.0f : 0.0f;
    return (viewBounds_.yMin() - contentBounds_.yMin()) / hidden;
}

Vector2 ScrollRect::normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

void ScrollRect::SetNormalized(float v, int axis) {
    if (!content) return;
    UpdateBounds();
    float contentSize = axis == 0 ? contentBounds_.width : contentBounds_.height;
    float viewSize = axis == 0 ? viewBounds_.width : viewBounds_.height;
    float viewMin = axis == 0 ? viewBounds_.xMin() : viewBounds_.yMin();
    float contentMin = axis == 0 ? contentBounds_.xMin() : contentBounds_.yMin();
    float hidden = contentSize - viewSize;
    // With the view at 0..200 and content 500 wide, hidden is 300; v = 1 puts the content's left
    // edge at -300 and its right edge at 200.
    float target = viewMin - v * hidden;
    Vector2 pos = content->anchoredPosition();
    SetAxis(pos, axis, Axis(pos, axis) + target - contentMin);
    bool h = horizontal, vv = vertical;
    // SetContentPosition would hold a locked axis in place, so both are opened for this call and
    // then restored.
    horizontal = vertical = true;
    SetContentPosition(pos);
    horizontal = h;
    vertical = vv;
    velocity = {};
}

void ScrollRect::setHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
void ScrollRect::setVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }
void ScrollRect::setNormalizedPosition(Vector2 v) { SetNormalized(v.x, 0); SetNormalized(v.y, 1); }

}  // namespace engine::ui
