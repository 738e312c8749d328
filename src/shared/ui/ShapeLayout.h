#pragma once
// A rectangle placed one way on a landscape screen and another way on a portrait one. The menus'
// canvas always has a short side of 1080 units, so a placement only has to cope with the long
// side, from 1440 (4:3) to about 2400 (a tall phone); anchors take up that slack.
//
//   uistyle::ShapeLayout::Add(title, {{0.5f, 1}, {0, -110}, {1400, 150}},   // landscape
//                                    {{0.5f, 1}, {0, -300}, {1000, 130}});  // portrait
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine::ui {
class RectTransform;
}

namespace uistyle {

struct Placement {
    engine::Vector2 anchor{0.5f, 0.5f};
    engine::Vector2 position{};
    engine::Vector2 size{100, 100};
    // A stretched placement: anchor is the lower-left anchor, anchorMax the upper-right, and size
    // the size beyond the anchored area (as RectTransform's sizeDelta). Unset: point anchors.
    engine::Vector2 anchorMax{-1, -1};
    engine::Vector2 pivot{-1, -1};  // unset: the rectangle keeps its pivot
    float scale = 0.0f;             // unset: the rectangle keeps its scale
    void ApplyTo(engine::ui::RectTransform* rt) const;
};

// Whether the screen is taller than wide.
bool IsPortrait();

class ShapeLayout : public engine::Component {
public:
    Placement landscape, portrait;

    // Adds the component to the rectangle's object and places it for the current screen.
    static ShapeLayout* Add(engine::ui::RectTransform* rt, const Placement& landscape, const Placement& portrait);

    void OnEnable() override { Apply(); }
    void Update() override;
    void Apply();

private:
    unsigned screenVersion_ = ~0u;
};

// A part of the parent's rectangle, inset like a stretched rectangle.
struct Region {
    engine::Vector2 anchorMin{0, 0}, anchorMax{1, 1};
    engine::Vector2 offsetMin{}, offsetMax{};
};

// A block laid out at one authored size, scaled down (never up) to fit a region of its parent and
// kept at the top middle of it (or where align says): a panel whose insides do not rearrange, on
// any shape.
class FitRegion : public engine::Component {
public:
    engine::Vector2 size{100, 100};
    engine::Vector2 portraitSize{0, 0};  // unset: size
    Region landscape, portrait;
    engine::Vector2 align{0.5f, 1.0f};   // the block's point held to the same point of the region

    static FitRegion* Add(engine::ui::RectTransform* rt, engine::Vector2 size, const Region& landscape, const Region& portrait,
                          engine::Vector2 portraitSize = {0, 0});

    void OnEnable() override { Apply(); }
    void Update() override;
    void Apply();

private:
    unsigned screenVersion_ = ~0u, parentVersion_ = 0;
};

// Keeps a rectangle over the whole screen while its parent keeps to the safe area: backdrops and
// pictures that must reach under a notch.
class CoverScreen : public engine::Component {
public:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();
};

}  // namespace uistyle
