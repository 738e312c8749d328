/*
 * Tells still renderers from moving ones and supplies the geometry for redrawing just the parts of
 * a picture that need it. SceneryWatch hashes the look of the renderers it is given on each Update
 * and counts how many updates in a row it stayed equal; SettledLook reads that record, so Update
 * has to run first in a frame. The other functions keep no state: they project a box to pixels,
 * sweep it along the light to bound its shadow, and merge overlapping boxes or rectangles.
 */
#include "engine/render/Scenery.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

// The xor comes before the multiply, so the order in which bytes arrive shapes the result: keys
// are comparable only when the same values went in in the same sequence.
void KeyHash::Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
}

std::uint64_t LookOf(const Renderer& r, long long frame) {
    KeyHash k;
    k << r.serial();
    const Matrix4x4 m = r.renderMatrix();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) k << m.at(row, col);
    const Mesh* mesh = r.renderMesh();
    k << (mesh ? mesh->stamp() : 0ull);
    for (const auto& mat : r.sharedMaterials()) {
        k << (mat ? mat->stamp() : 0ull);
        const Texture* tex = mat ? mat->mainTexture().get() : nullptr;
        k << (tex ? tex->stamp() : 0ull);
        // The frame number differs on each Update, so a renderer showing a render target gets a
        // new look each time and does not settle.
        if (tex && tex->isRenderTarget()) k << frame;
    }
    k << r.receiveShadows << r.shadowCastingMode << r.gameObject()->layer();
    return k.value();
}

void SceneryWatch::Update(const std::vector<Renderer*>& renderers) {
    ++frame_;
    for (const Renderer* r : renderers) {
        const std::uint64_t look = LookOf(*r, frame_);
        Seen& s = seen_[r->serial()];
        // A new entry has look 0 and so normally counts as changed, which starts its run at 1.
        const bool same = s.frame == frame_ - 1 && s.look == look;
        // Tests the old run length, so it must come before frames is reset. A renderer still for
        // 10 updates has settled; when it then moves, settle becomes 20 and frames 1. The cap is
        // 10 * 32 = 320, and moving before having settled leaves settle alone.
        if (!same && s.frames >= s.settle) s.settle = std::min(s.settle * 2, kScenerySettleFrames * 32);
        s.frames = same ? s.frames + 1 : 1;
        s.look = look;
        s.frame = frame_;
    }
    // A renderer switched off for a frame starts again when it comes back.
    for (auto it = seen_.begin(); it != seen_.end();) it = it->second.frame == frame_ ? std::next(it) : seen_.erase(it);
}

std::uint64_t SceneryWatch::SettledLook(const Renderer& r) const {
    auto it = seen_.find(r.serial());
    // A renderer that the latest Update did not list also gives 0, so a stale look is never
    // returned.
    if (it == seen_.end() || it->second.frame != frame_ || it->second.frames < it->second.settle) return 0;
    return it->second.look;
}

RectInt ScreenRectOf(const Matrix4x4& viewProj, const Bounds& b, const RectInt& vp) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < 8; ++i) {
        Vector3 c = b.center + Vector3{i & 1 ? b.extents.x : -b.extents.x, i & 2 ? b.extents.y : -b.extents.y,
                                       i & 4 ? b.extents.z : -b.extents.z};
        Vector4 p = viewProj * Vector4{c.x, c.y, c.z, 1.0f};
        // A corner at or behind the eye has no usable projection: dividing by a w near or below
        // zero would fling the point far off or mirror it.
        if (p.w <= 1e-4f) return vp;
        x0 = std::min(x0, p.x / p.w); x1 = std::max(x1, p.x / p.w);
        y0 = std::min(y0, p.y / p.w); y1 = std::max(y1, p.y / p.w);
    }
    auto px = [&](float ndc, int origin, int size) { return origin + (ndc * 0.5f + 0.5f) * static_cast<float>(size); };
    // With x from -0.5 to 0.5 in an 800 wide viewport at 0, the edges are 200 and 600, so the
    // result starts at 199 and is 402 wide. It is not clipped to vp.
    const int ix0 = static_cast<int>(std::floor(px(x0, vp.x, vp.width))) - 1;
    const int iy0 = static_cast<int>(std::floor(px(y0, vp.y, vp.height))) - 1;
    const int ix1 = static_cast<int>(std::ceil(px(x1, vp.x, vp.width))) + 1;
    const int iy1 = static_cast<int>(std::ceil(px(y1, vp.y, vp.height))) + 1;
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

Bounds ShadowSweep(const Bounds& caster, Vector3 lightForward, float floorY, float pad) {
    const Vector3 dir = lightForward.normalized();
    // The sweep length divides by -dir.y, which would grow without limit for a light near the
    // horizon and change sign for one pointing up.
    if (dir.y > -0.05f) return {caster.center, {1e15f, 1e15f, 1e15f}};
    Bounds b{caster.center, caster.extents + Vector3{pad, pad, pad}};
    // Until its top reaches the floor: the top's shadow lands farthest.
    const float drop = std::max(0.0f, b.max().y - floorY);
    Bounds swept = b;
    // With the padded top 3 above the floor and dir.y = -0.6, the box travels 3 / 0.6 = 5 along
    // the light, which brings its top down to floorY. A box already below the floor has drop 0 and
    // stays put.
    const Bounds end{b.center + dir * (drop / -dir.y), b.extents};
    swept.Encapsulate(end.min());
    swept.Encapsulate(end.max());
    return swept;
}

bool BoxesOverlap(const Bounds& a, const Bounds& b) {
    const Vector3 d = a.center - b.center, e = a.extents + b.extents;
    return std::fabs(d.x) <= e.x && std::fabs(d.y) <= e.y && std::fabs(d.z) <= e.z;
}

namespace {
// The half extents are held to at least 1e-3 so that a flat box still has a volume; with zeros the
// size test in MergeOverlapping could not tell a good merge from a bad one.
float Volume(const Bounds& b) { return 8.0f * std::max(b.extents.x, 1e-3f) * std::max(b.extents.y, 1e-3f) * std::max(b.extents.z, 1e-3f); }
}  // namespace

std::vector<Bounds> MergeOverlapping(std::vector<Bounds> boxes) {
    // The scan restarts after each merge, because the grown box may now reach one already passed
    // over. It ends because every merge removes a box.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                if (!BoxesOverlap(boxes[i], boxes[j])) continue;
                // Two unit cubes overlapping by half need a box of volume 1.5, within the limit of
                // 1.5 * 2 = 3, and merge; touching at a corner they would need 8 and stay two.
                Bounds both = boxes[i];
                both.Encapsulate(boxes[j].min());
                both.Encapsulate(boxes[j].max());
                // Two figures' boxes that touch stay two: one box round both would take in the
                // floor between them.
                if (Volume(both) > 1.5f * (Volume(boxes[i]) + Volume(boxes[j]))) continue;
                boxes[i] = both;
                boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
    }
    return boxes;
}

std::vector<RectInt> MergeRects(std::vector<RectInt> rects) {
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const RectInt& r) { return r.width <= 0 || r.height <= 0; }),
                rects.end());
    auto area = [](const RectInt& r) { return static_cast<long long>(r.width) * r.height; };
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const RectInt& a = rects[i];
                const RectInt& b = rects[j];
                // Far edges are exclusive, so rectangles that merely touch share no pixel and are
                // left apart.
                if (a.x >= b.x + b.width || b.x >= a.x + a.width || a.y >= b.y + b.height || b.y >= a.y + a.height) continue;
                const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
                const RectInt both{x0, y0, std::max(a.x + a.width, b.x + b.width) - x0, std::max(a.y + a.height, b.y + b.height) - y0};
                // Two 10x10 rectangles 5 apart in x need 150 pixels against a limit of 300 and
                // merge. Shifted by 9 in both directions they need 19 * 19 = 361 and stay two, so
                // the result may still overlap a little.
                if (area(both) > (area(a) + area(b)) * 3 / 2) continue;
                rects[i] = both;
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
    }
    return rects;
}

}  // namespace engine
