#pragma once
#include <cstdint>

#include "engine/math/Quaternion.h"

namespace engine {

// The shared generator (xoshiro128**). Whole numbers exclude the upper bound; fractions include both.
class Random {
public:
    static void InitState(std::uint32_t seed);
    // [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max], both included.
    static float Range(float min, float max);
    static float value();  // [0, 1]
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    static std::uint32_t NextUInt();
};

}  // namespace engine
