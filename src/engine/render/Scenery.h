#pragma once
// What a still screen camera keeps from one frame to the next. Renderers that have looked the
// same for a few frames are scenery: the camera draws them once into a picture of their own
// (colour and depth) and from then on copies that picture in, then draws only what moves, the
// scenery again where something moving may throw a shadow on it, and everything transparent.
// The software renderer shades every pixel on the CPU, and most of an arena never changes
// during a match. Any change to the camera, the lights, the settings or the scenery itself
// gives a different key, and the picture is drawn again.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace engine {

class Renderer;

// Drawn frames a renderer must look the same before it counts as scenery: long enough that a
// walker pausing for a step stays moving, short enough that an arena settles at once. Each time
// a settled renderer moves again it must wait twice as long (up to 32 times), so a cannon that
// aims, waits and aims again stays with what moves instead of redrawing the scenery each time.
inline constexpr int kScenerySettleFrames = 10;

// A renderer's look as one number: matrix, mesh, materials and their textures, shadow settings
// and layer. Equal numbers draw the same pixels. frame breaks ties for render targets, whose
// pixels change whenever they are drawn into.
std::uint64_t LookOf(const Renderer& r, long long frame);

class SceneryWatch {
public:
    // Once per drawn frame, before the cameras: notes every renderer's look.
    void Update(const std::vector<Renderer*>& renderers);
    // The renderer's look when it has held it for the settle frames; 0 while it moves.
    std::uint64_t SettledLook(const Renderer& r) const;

private:
    struct Seen {
        std::uint64_t look = 0;
        int frames = 0;
        int settle = kScenerySettleFrames;  // doubles each time it moves after settling
        long long frame = 0;
    };
    std::unordered_map<std::uint64_t, Seen> seen_;  // by renderer serial
    long long frame_ = 0;
};

// FNV-1a over what goes in; for cache keys.
class KeyHash {
public:
    void Bytes(const void* data, std::size_t size);
    template <class T> KeyHash& operator<<(const T& v) {
        Bytes(&v, sizeof v);
        return *this;
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 1469598103934665603ull;
};

// The pixels of viewport vp that box b can touch (the whole viewport when it reaches behind the
// eye), with a pixel to spare on each side.
RectInt ScreenRectOf(const Matrix4x4& viewProj, const Bounds& b, const RectInt& vp);

// Where a caster's shadow can fall, on anything no lower than floorY: its box widened by pad and
// swept along the light down to that height. Unbounded when the light does not point down.
Bounds ShadowSweep(const Bounds& caster, Vector3 lightForward, float floorY, float pad);

// Overlapping boxes become one box around both, where that box is not much more than the two.
std::vector<Bounds> MergeOverlapping(std::vector<Bounds> boxes);

bool BoxesOverlap(const Bounds& a, const Bounds& b);

// The same for screen rectangles (empty ones dropped), for copies that should not go over the
// same pixels twice.
std::vector<RectInt> MergeRects(std::vector<RectInt> rects);

}  // namespace engine
