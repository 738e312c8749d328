#pragma once
// Two placements for a screen's blocks, one for a wide screen and one for a tall one: the blocks
// move when the screen turns, without a second layout of their contents.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine::ui {
class RectTransform;
}

class ShapeLayout : public engine::Component {
public:
    struct Place {
        engine::Vector2 anchor, position, size;
    };
    // rt's anchor point, anchored position and size follow the shape of this object's rect.
    void Add(engine::ui::RectTransform* rt, Place wide, Place tall);
    bool isTall() const { return _tall; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Entry {
        engine::ui::RectTransform* rt;
        Place wide, tall;
    };
    void Apply(bool force);

    std::vector<Entry> _entries;
    bool _tall = false;
    bool _applied = false;
};
