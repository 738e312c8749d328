#pragma once
// A number no other object or change has had. Meshes, materials and textures take a new one
// whenever what they draw changes, so a renderer's look can be compared between frames without
// keeping a copy of it.
#include <atomic>
#include <cstdint>

namespace engine {

inline std::uint64_t NewStamp() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

}  // namespace engine
