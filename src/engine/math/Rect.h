/*
 * Float rectangles stored as a corner plus a size, with the far edges derived on demand for the
 * point and overlap tests, and a plain integer counterpart.
 */
#pragma once
#include "engine/math/Vector2.h"

namespace engine {

// Axis-aligned rectangle: position is the minimum corner.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(Vector2 pos, Vector2 size) : x(pos.x), y(pos.y), width(size.x), height(size.y) {}
    // Corners are not sorted: (2, 3, 10, 7) gives size 8 by 4, but swapped corners give a negative
    // size, and Contains then fails for every point.
    static Rect MinMax(float xmin, float ymin, float xmax, float ymax) { return {xmin, ymin, xmax - xmin, ymax - ymin}; }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // Half-open, so rectangles sharing an edge don't both claim a point on it; zero width or
    // height contains nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    // Strict comparisons: touching edges don't overlap, yet a zero-size rectangle strictly inside
    // another does.
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    bool operator==(const Rect& o) const { return position() == o.position() && size() == o.size(); }
};

struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
};

}  // namespace engine
