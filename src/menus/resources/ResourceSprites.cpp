/*
 * Computes icons from formulas instead of loading them. Each icon function hands Paint two
 * lambdas, one for the shape and one for the colour, and Paint samples them into a texture and
 * wraps it in a sprite. The result sits in a function-local static, so the first call pays for the
 * painting and later calls share the same sprite. Fallback picks among them by resource id.
 */
#include "menus/resources/ResourceSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/ImageData.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace ResourceSprites {

namespace {

constexpr int N = 128;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// Paints an icon from a signed distance (negative inside) and a colour per pixel, 4x supersampled.
std::shared_ptr<engine::Sprite> Paint(const char* name, const std::function<float(float, float)>& sdf,
                                      const std::function<engine::Color(float, float, float)>& shade) {
    engine::ImageData img(N, N);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < 2; ++sy) {
                for (int sx = 0; sx < 2; ++sx) {
                    // u, v in [-1, 1], v up.
                    const float u = ((x + 0.25f + 0.5f * sx) / N) * 2.0f - 1.0f;
                    // Samples lie at a quarter and three quarters of the pixel. Row 0 is the top,
                    // so v is flipped: the first sample there gives about 0.996.
                    const float v = 1.0f - ((y + 0.25f + 0.5f * sy) / N) * 2.0f;
                    const float d = sdf(u, v);
                    // One unit of u or v is 64 pixels, so coverage falls from 1 to 0 across one
                    // pixel: half a pixel inside gives 1, the outline 0.5, half a pixel outside 0.
                    const float cover = Clamp01(0.5f - d * N * 0.5f);
                    if (cover <= 0.0f) continue;
                    const engine::Color c = shade(u, v, d);
                    r += c.r * cover;
                    g += c.g * cover;
                    b += c.b * cover;
                    a += cover;
                }
            }
            // Also keeps the divisions below from dividing by zero.
            if (a <= 0.0f) continue;
            // Colour is averaged over the covered part only, alpha over all four samples. With two
            // samples fully covered, a is 2: the colour keeps its full strength and alpha is 0.5,
            // so edges do not darken.
            img.SetPixel(x, y, engine::Color32::FromColor({r / a, g / a, b / a, a / 4.0f}));
        }
    }
    auto sprite = engine::Sprite::Create(engine::Texture2D::FromImage(img));
    sprite->setName(name);
    return sprite;
}

namespace {

engine::Color Mix(engine::Color a, engine::Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

constexpr engine::Color kCoin{1.0f, 0.824f, 0.247f, 1};
constexpr engine::Color kCoinRim{0.80f, 0.52f, 0.08f, 1};
constexpr engine::Color kGem{0.239f, 0.878f, 0.878f, 1};
constexpr engine::Color kGemDark{0.10f, 0.55f, 0.66f, 1};
constexpr engine::Color kXp{0.482f, 0.380f, 1.0f, 1};

// Returns the gap to the outline along the ray from the centre, not the nearest distance: the sign
// is exact, the size approximate.
float StarSdf(float u, float v, int points, float outer, float inner) {
    const float a = std::atan2(u, v);
    const float seg = 3.14159265f * 2.0f / static_cast<float>(points);
    const float t = std::fmod(std::fabs(a) + seg * 0.5f, seg) / seg;  // 0..1 across one point
    // The radius is inner at t = 0.5 and outer at t = 0 or 1. The power holds it near inner for
    // longer, which slims the points: at t = 0.25, inner 0.48 and outer 0.95 give about 0.63.
    const float radius = inner + (outer - inner) * std::pow(std::fabs(t - 0.5f) * 2.0f, 1.6f);
    return std::sqrt(u * u + v * v) - radius;
}

}  // namespace

std::shared_ptr<engine::Sprite> Coin() {
    // Radius 0.94 leaves almost 4 pixels free at the border, so the smoothed edge is not cut off.
    static const auto sprite = Paint(
        "coin", [](float u, float v) { return std::sqrt(u * u + v * v) - 0.94f; },
        [](float u, float v, float d) {
            const float r = std::sqrt(u * u + v * v);
            // Bands are tested from the outside in and return early, so the face code below sees
            // only r up to 0.70.
            if (r > 0.76f) return Mix(kCoinRim, kCoin, (v + 1.0f) * 0.35f);  // rim, lighter on top
            if (r > 0.70f) return Mix(kCoinRim, kCoin, 0.4f);
            // Face: a soft highlight at the upper left and an embossed inner ring.
            const float hl = Clamp01(1.0f - std::sqrt((u + 0.3f) * (u + 0.3f) + (v - 0.35f) * (v - 0.35f)) * 1.6f);
            // The highlight is full at (-0.3, 0.35) and gone 0.625 away from it.
            engine::Color c = Mix(kCoin, {1, 0.96f, 0.75f, 1}, hl * 0.7f);
            if (r > 0.50f && r < 0.56f) c = Mix(c, kCoinRim, 0.45f);
            // A bar of the coin's mark in the middle.
            if (std::fabs(u) < 0.12f && std::fabs(v) < 0.36f) c = Mix(c, kCoinRim, 0.55f);
            (void)d;
            return c;
        });
    return sprite;
}

std::shared_ptr<engine::Sprite> Gem() {
    // Each of the four values is negative on one side of a line, and their maximum is negative
    // only where all are, which cuts out the gem. On the middle axis it reaches from v = -0.795 to
    // 0.55.
    static const auto sprite = Paint(
        "gem",
        [](float u, float v) {
            // A cut gem: flat top table, pointed bottom.
            const float top = v - 0.55f;
            const float upper = (std::fabs(u) * 0.55f + v * 0.45f) - 0.62f;
            const float lower = (std::fabs(u) * 0.62f - v * 0.78f) - 0.62f;
            return std::max({top, upper, lower, std::fabs(u) - 0.92f});
        },
        [](float u, float v, float) {
            if (v > 0.2f) return Mix(kGem, {0.8f, 1, 1, 1}, (std::fabs(u) < 0.35f) ? 0.55f : 0.2f);
            // The lower part is split at the middle, with the left half lighter, which gives the
            // look of two facets.
            return Mix(kGemDark, kGem, u < 0 ? 0.85f : 0.35f);
        });
    return sprite;
}

std::shared_ptr<engine::Sprite> Star() {
    // Adding 0.06 to v moves the star's centre down by about 4 pixels. The colour pales with depth
    // and stops doing so a third of a unit inside the outline.
    static const auto sprite = Paint(
        "xp", [](float u, float v) { return StarSdf(u, v + 0.06f, 5, 0.95f, 0.48f); },
        [](float u, float v, float d) { return Mix(kXp, {0.8f, 0.75f, 1, 1}, Clamp01(-d * 3.0f) * 0.5f + v * 0.1f + u * 0.0f); });
    return sprite;
}

std::shared_ptr<engine::Sprite> Sparkle() {
    static const auto sprite = Paint(
        "sparkle", [](float u, float v) { return StarSdf(u, v, 4, 0.98f, 0.16f); },
        [](float, float, float d) { return Mix({1, 0.95f, 0.6f, 1}, {1, 1, 1, 1}, Clamp01(-d * 4.0f)); });
    return sprite;
}

// Ids must match exactly; "xp" and "level" share one picture.
std::shared_ptr<engine::Sprite> Fallback(std::string_view resourceId) {
    if (resourceId == "coin") return Coin();
    if (resourceId == "gem") return Gem();
    if (resourceId == "xp" || resourceId == "level") return Star();
    return nullptr;
}

}  // namespace ResourceSprites
