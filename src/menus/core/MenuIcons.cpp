/*
 * Draws each icon from a formula rather than an image file. A formula takes a point (u, v), with v
 * pointing up, and returns a value that is negative inside the shape, zero on its edge and
 * positive outside. The helpers give simple shapes, Union and Cut combine them, and White hands
 * the result to ResourceSprites::Paint. Every icon function keeps its sprite in a static local, so
 * the painting is asked for on the first call and later calls return the same sprite.
 */
#include "menus/core/MenuIcons.h"

#include <algorithm>
#include <cmath>

#include "menus/resources/ResourceSprites.h"

namespace menuicons {

namespace {

constexpr float PI = 3.14159265f;

float Circle(float u, float v, float cx, float cy, float r) { return std::hypot(u - cx, v - cy) - r; }
// hx and hy are half sizes that include the rounding: the box is shrunk by round and the distance
// then reduced by it, so the straight edges stay where they were. In Shirt, a centre of -0.2 and
// an hy of 0.62 put the top edge at v = 0.42.
float Box(float u, float v, float cx, float cy, float hx, float hy, float round = 0.0f) {
    const float dx = std::fabs(u - cx) - hx + round, dy = std::fabs(v - cy) - hy + round;
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - round;
}
// Distance to the segment a-b, minus a half width.
float Segment(float u, float v, float ax, float ay, float bx, float by, float halfWidth) {
    const float px = u - ax, py = v - ay, dx = bx - ax, dy = by - ay;
    // Clamping t to the ends of the segment gives round caps. The two points must differ, as the
    // squared length is the divisor.
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}
float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }

// sdf is a plain function pointer, so the icon lambdas cannot capture anything.
std::shared_ptr<engine::Sprite> White(const char* name, float (*sdf)(float, float)) {
    return ResourceSprites::Paint(name, sdf, [](float, float, float) { return engine::Color{1, 1, 1, 1}; });
}

}  // namespace

std::shared_ptr<engine::Sprite> Gear() {
    static auto s = White("gear", [](float u, float v) {
        const float a = std::atan2(v, u);
        // Eight teeth: the clamp flattens the cosine into tops at radius 0.90 and gaps at 0.58.
        const float teeth = 0.74f + 0.16f * std::clamp(std::cos(a * 8.0f) * 2.2f, -1.0f, 1.0f);
        const float outer = std::hypot(u, v) - teeth;
        return Cut(outer, Circle(u, v, 0, 0, 0.3f));
    });
    return s;
}

std::shared_ptr<engine::Sprite> Shirt() {
    static auto s = White("shirt", [](float u, float v) {
        float body = Box(u, v, 0, -0.2f, 0.5f, 0.62f, 0.08f);
        const float sleeves = Union(Segment(u, v, -0.45f, 0.36f, -0.85f, -0.02f, 0.2f),
                                    Segment(u, v, 0.45f, 0.36f, 0.85f, -0.02f, 0.2f));
        body = Union(body, sleeves);
        return Cut(body, Circle(u, v, 0, 0.56f, 0.24f));
    });
    return s;
}

std::shared_ptr<engine::Sprite> Bag() {
    static auto s = White("bag", [](float u, float v) {
        const float body = Box(u, v, 0, -0.25f, 0.72f, 0.58f, 0.14f);
        const float ring = std::fabs(Circle(u, v, 0, 0.36f, 0.34f)) - 0.09f;
        // Only the part of the ring above v = 0.3 is kept as the handle; the body reaches 0.33, so
        // the two overlap without a gap.
        return Union(body, std::max(ring, -(v - 0.3f)));
    });
    return s;
}

std::shared_ptr<engine::Sprite> Back() {
    static auto s = White("back", [](float u, float v) {
        return Union(Union(Segment(u, v, -0.55f, 0, 0.6f, 0, 0.14f), Segment(u, v, -0.6f, 0, -0.1f, 0.5f, 0.14f)),
                     Segment(u, v, -0.6f, 0, -0.1f, -0.5f, 0.14f));
    });
    return s;
}

std::shared_ptr<engine::Sprite> Joystick() {
    // A stick's four ways: arrow heads round a knob.
    static auto s = White("joystick", [](float u, float v) {
        float d = Circle(u, v, 0, 0, 0.3f);
        for (int i = 0; i < 4; ++i) {
            const float a = static_cast<float>(i) * PI * 0.5f;
            // Rotate the point so this arrow points up, then a triangle near the top edge.
            const float x = u * std::cos(a) + v * std::sin(a), y = -u * std::sin(a) + v * std::cos(a);
            // The tip is at y = 0.92 and the base at y = 0.5, where |x| goes up to 0.42 / 1.2 =
            // 0.35.
            const float tri = std::max(std::fabs(x) * 1.2f + (y - 0.92f), -(y - 0.5f));
            d = Union(d, tri);
        }
        return d;
    });
    return s;
}

std::shared_ptr<engine::Sprite> Tap() {
    // A fingertip's touch: a dot with two ripples.
    static auto s = White("tap", [](float u, float v) {
        const float dot = Circle(u, v, 0, 0, 0.26f);
        const float ring1 = std::fabs(Circle(u, v, 0, 0, 0.52f)) - 0.07f;
        const float ring2 = std::fabs(Circle(u, v, 0, 0, 0.82f)) - 0.06f;
        return Union(Union(dot, ring1), ring2);
    });
    return s;
}

std::shared_ptr<engine::Sprite> Trophy() {
    static auto s = White("trophy", [](float u, float v) {
        // The box starts at v = 0.95 - 0.38 = 0.57 and cuts the circle flat there as the rim; the
        // handles end just below, at 0.56.
        float cup = Cut(Circle(u, v, 0, 0.35f, 0.5f), Box(u, v, 0, 0.95f, 1, 0.38f));
        const float handles = Union(std::fabs(Circle(u, v, -0.5f, 0.4f, 0.22f)) - 0.07f,
                                    std::fabs(Circle(u, v, 0.5f, 0.4f, 0.22f)) - 0.07f);
        cup = Union(cup, std::max(handles, v - 0.56f));
        const float stem = Box(u, v, 0, -0.35f, 0.1f, 0.25f);
        const float base = Box(u, v, 0, -0.72f, 0.42f, 0.12f, 0.05f);
        return Union(Union(cup, stem), base);
    });
    return s;
}

std::shared_ptr<engine::Sprite> Person() {
    static auto s = White("person", [](float u, float v) {
        const float head = Circle(u, v, 0, 0.42f, 0.3f);
        const float body = Cut(Circle(u, v, 0, -0.72f, 0.62f), Box(u, v, 0, -1.3f, 1, 0.3f));
        return Union(head, body);
    });
    return s;
}

std::shared_ptr<engine::Sprite> Question() {
    static auto s = White("question", [](float u, float v) {
        const float a = std::atan2(v - 0.3f, u);
        float hook = std::fabs(Circle(u, v, 0, 0.3f, 0.38f)) - 0.12f;
        // a is the angle round the hook's centre, so what stays is the arc from about -63 to 180
        // degrees.
        hook = std::max(hook, -(a + PI * 0.35f));  // open at the lower left
        const float stem = Segment(u, v, 0.0f, -0.08f, 0.0f, -0.3f, 0.12f);
        return Union(Union(hook, stem), Circle(u, v, 0, -0.68f, 0.14f));
    });
    return s;
}

std::shared_ptr<engine::Sprite> Play() {
    // A video's play sign: a rounded triangle pointing right.
    static auto s = White("play", [](float u, float v) {
        // With the final 0.06 taken off, the tip lies at u = 0.84 and the left edge at u = -0.56.
        const float edge = std::max(std::max(-(u + 0.5f), (u - 0.6f) * 0.5f + std::fabs(v) * 0.9f - 0.06f),
                                    std::fabs(v) - 0.7f);
        return edge - 0.06f;
    });
    return s;
}

std::shared_ptr<engine::Sprite> Star() {
    // A five-pointed star, folded into one arm by the star's mirror lines, slightly rounded.
    static auto s = White("star", [](float u, float v) {
        const float k1x = 0.809017f, k1y = -0.587785f, k2x = -k1x, k2y = k1y;
        float x = std::fabs(u), y = v + 0.06f;
        // Each fold mirrors only the points on the far side of its line, as the max leaves the
        // others with a distance of 0.
        float d1 = std::max(k1x * x + k1y * y, 0.0f);
        x -= 2.0f * d1 * k1x;
        y -= 2.0f * d1 * k1y;
        float d2 = std::max(k2x * x + k2y * y, 0.0f);
        x -= 2.0f * d2 * k2x;
        y -= 2.0f * d2 * k2y;
        x = std::fabs(x);
        const float r = 0.86f, rf = 0.46f;
        // Moves the arm's tip to the origin; the edge then runs from there to the notch, at radius
        // 0.86 * 0.46, about 0.40.
        y -= r;
        const float bax = rf * -k1y, bay = rf * k1x - 1.0f;
        const float h = std::clamp((x * bax + y * bay) / (bax * bax + bay * bay), 0.0f, r);
        const float px = x - bax * h, py = y - bay * h;
        const float side = y * bax - x * bay;
        return std::hypot(px, py) * (side < 0 ? -1.0f : 1.0f) - 0.05f;
    });
    return s;
}

std::shared_ptr<engine::Sprite> Wheel() {
    // A prize wheel: rim, hub and spokes.
    static auto s = White("wheel", [](float u, float v) {
        float d = std::fabs(Circle(u, v, 0, 0, 0.78f)) - 0.12f;
        d = Union(d, Circle(u, v, 0, 0, 0.2f));
        // Four full diameters 45 degrees apart make eight spokes; their ends at 0.75 lie within
        // the rim, which spans 0.66 to 0.90.
        for (int i = 0; i < 4; ++i) {
            const float a = static_cast<float>(i) * PI * 0.25f;
            d = Union(d, Segment(u, v, -0.75f * std::cos(a), -0.75f * std::sin(a), 0.75f * std::cos(a),
                                 0.75f * std::sin(a), 0.06f));
        }
        return d;
    });
    return s;
}

std::shared_ptr<engine::Sprite> Cross() {
    static auto s = White("cross", [](float u, float v) {
        return Union(Segment(u, v, -0.55f, -0.55f, 0.55f, 0.55f, 0.15f), Segment(u, v, -0.55f, 0.55f, 0.55f, -0.55f, 0.15f));
    });
    return s;
}

}  // namespace menuicons
