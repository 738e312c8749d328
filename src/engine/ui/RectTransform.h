#pragma once
// A transform that lays itself out as a rectangle inside its parent's rectangle: anchors pick the
// parent area it follows, the pivot is the point it sits and scales about.
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine::ui {

class UIBehaviour;

// The UI components of one object, as the canvas walk last found them; checked against the
// object's component list (pointers and dynamic types) before use.
struct UIComponentCache {
    std::vector<const void*> components;
    std::vector<const void*> types;
    std::vector<UIBehaviour*> ui;
};

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() = default;

    Vector2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vector2 v);
    // Both anchors at once (one layout pass).
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivot_; }
    void setPivot(Vector2 v);
    // The pivot's offset from the anchors' reference point.
    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 v);
    // The size beyond the anchored area (the plain size when both anchors coincide).
    Vector2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vector2 v);
    // Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vector2 offsetMin() const;
    void setOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void setOffsetMax(Vector2 v);

    // In local space: the pivot is at (0, 0).
    Rect rect() const;
    // Lower-left, upper-left, upper-right, lower-right, in world space.
    void GetWorldCorners(Vector3 corners[4]) const;
    void GetLocalCorners(Vector3 corners[4]) const;
    // Sets the size along one axis keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Stretches over the whole parent.
    void StretchToParent();

    // Recomputes the layout now if the parent changed since the last pass. Cheap when nothing did.
    void EnsureLayout() const;
    // Grows whenever this rectangle's size or placement was recomputed.
    unsigned layoutVersion() const { return layoutVersion_; }
    UIComponentCache& uiCache() const { return uiCache_; }

protected:
    void OnHierarchyChanged() override;
    void OnTransformParentChanged() override;

private:
    void Apply() const;
    void SyncFromLocal() const;
    Rect ParentRect() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    // The layout is derived data; EnsureLayout may refresh it from const getters.
    mutable Vector2 anchoredPosition_{};
    mutable Vector2 appliedLocal_{};
    mutable Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    mutable const Transform* layoutParent_ = nullptr;
    mutable const RectTransform* parentRect_ = nullptr;
    mutable unsigned parentLayoutVersion_ = 0;
    mutable unsigned layoutVersion_ = 1;
    mutable bool applied_ = false;
    mutable bool applying_ = false;
    mutable UIComponentCache uiCache_;
};

}  // namespace engine::ui
