#pragma once
#include <cstdint>

namespace org::quorvel::framework::extensions {

class ColorExtensions {
public:
    // 0xAARRGGBB <-> 0xAABBGGRR: swaps the lowest and the third byte.
    static std::int32_t IntToColor(std::int32_t aCol) {
        const auto u = static_cast<std::uint32_t>(aCol);
        const std::uint32_t swapped = (u & 0xFF00FF00u) | ((u & 0xFFu) << 16) | ((u >> 16) & 0xFFu);
        return static_cast<std::int32_t>(swapped);
    }
};

}  // namespace org::quorvel::framework::extensions
