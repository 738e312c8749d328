/*
 * Offers null-checked helpers for rectangles and child objects; a null argument is logged and
 * answered with an empty result, false or no action.
 */
#include "framework/extensions/TransformExtensions.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework::extensions {

engine::Rect TransformExtensions::GetWorldRect(const engine::ui::RectTransform* rt) {
    if (!rt) {
        Log::E("TransformExtensions.GetWorldRect", "rect transform is null");
        return {};
    }
    engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    return engine::Rect(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
}

bool TransformExtensions::PositionInRt(const engine::ui::RectTransform* rt, engine::Vector2 position) {
    if (!rt) {
        Log::E("TransformExtensions.PositionInRt", "rect transform is null");
        return false;
    }
    const engine::Rect r = rt->rect();
    const engine::Vector2 pivot = rt->pivot();
    // Shifts the rectangle so that the pivot is the origin: width 100 with pivot 0.5 accepts x
    // from -50 up to, but not including, 50.
    const float x0 = -pivot.x * r.width;
    const float y0 = -pivot.y * r.height;
    return position.x >= x0 && position.x < x0 + r.width && position.y >= y0 && position.y < y0 + r.height;
}

void TransformExtensions::RemoveChildren(engine::Transform* tr) {
    if (!tr) {
        Log::E("TransformExtensions.RemoveChildren", "transform is null");
        return;
    }
    // Copied into a local vector so that the loop stays valid if destroying a child changes the
    // parent's own list.
    const std::vector<engine::Transform*> children = tr->children();
    for (engine::Transform* c : children) engine::Object::Destroy(c->gameObject());
}

}  // namespace org::quorvel::framework::extensions
