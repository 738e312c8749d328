#pragma once
// Rectangle tests and hierarchy clean-up.
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {
class Transform;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace org::quorvel::framework::extensions {

class TransformExtensions {
public:
    // World-space rectangle from the first (lower-left) to the third (upper-right) corner.
    static engine::Rect GetWorldRect(const engine::ui::RectTransform* rt);
    // Whether a local position lies in the rectangle, measured from its pivot (max edges excluded).
    static bool PositionInRt(const engine::ui::RectTransform* rt, engine::Vector2 position);
    // Destroys every child object of tr.
    static void RemoveChildren(engine::Transform* tr);
};

}  // namespace org::quorvel::framework::extensions
