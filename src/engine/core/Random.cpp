/*
 * Draws all values from one 128-bit state shared by the whole program. NextUInt advances it and
 * yields 32 bits, the ranges scale those bits, and the circle, sphere and rotation helpers use the
 * ranges. The same seed and order of calls repeat the same values.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
std::uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint32_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
}
}  // namespace

void Random::InitState(std::uint32_t seed) {
    std::uint64_t st = seed;
    for (auto& v : s) v = SplitMix(st);
    // An all-zero state would yield only zeros for ever.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

std::uint32_t Random::NextUInt() {
    std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Takes the high half of a 64-bit product instead of a remainder: for Range(3, 7) the span is
    // 4, and a draw of 0x80000000 gives 2, so 5.
    std::uint64_t r = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

// Keeps 24 bits, which a float holds exactly, so the largest draw divides to exactly 1.
float Random::value() { return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        // Points in the square's corners are drawn again, which keeps the density even across the
        // disc.
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        if (v.sqrMagnitude() > 1e-6f) return v.normalized();
    }
}

Quaternion Random::rotation() {
    return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

}  // namespace engine
