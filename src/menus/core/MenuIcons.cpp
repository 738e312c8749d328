#include "menus/core/MenuIcons.h"

#include <algorithm>
#include <cmath>

#include "menus/resources/ResourceSprites.h"

namespace menuicons {

namespace {

constexpr float PI = 3.14159265f;

float Circle(float u, float v, float cx, float cy, float r) { return std::hypot(u - cx, v - cy) - r; }
float Box(float u, float v, float cx, float cy, float hx, float hy, float round = 0.0f) {
    const float dx = std::fabs(u - cx) - hx + round, dy = std::fabs(v - cy) - hy + round;
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - round;
}
// Distance to the segment a-b, minus a half width.
float Segment(float u, float v, float ax, float ay, float bx, float by, float halfWidth) {
    const float px = u - ax, py = v - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}
float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }

std::shared_ptr<engine::Sprite> White(const char* name, float (*sdf)(float, float)) {
    return ResourceSprites::Paint(name, sdf, [](float, float, float) { return engine::Color{1, 1, 1, 1}; });
}

}  // namespace

std::shared_ptr<engine::Sprite> Gear() {
    static auto s = White("gear", [](float u, float v) {
        const float a = std::atan2(v, u);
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
        hook = std::max(hook, -(a + PI * 0.35f));  // open at the lower left
        const float stem = Segment(u, v, 0.0f, -0.08f, 0.0f, -0.3f, 0.12f);
        return Union(Union(hook, stem), Circle(u, v, 0, -0.68f, 0.14f));
    });
    return s;
}

}  // namespace menuicons
