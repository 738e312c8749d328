#pragma once
// What of a screen rectangle is left to draw once opaque covers (UI panels) hide some of it.
#include <span>
#include <vector>

#include "engine/math/Rect.h"

namespace engine {

// Disjoint rectangles that together hold exactly the pixels of view outside every cover.
// Covers may overlap each other and reach past view.
std::vector<RectInt> UncoveredRects(RectInt view, std::span<const RectInt> covers);

// The covers worth drawing around: at most maxCount of the largest, each at least minFraction
// of view's area after clipping to it (a small cover saves less than a pass around it costs).
std::vector<RectInt> UsefulCovers(RectInt view, std::span<const RectInt> covers, float minFraction, int maxCount);

}  // namespace engine
