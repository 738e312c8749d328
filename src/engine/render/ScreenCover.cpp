/*
 * Works out which parts of a view are still visible around opaque rectangles, and which of those
 * rectangles are big enough to bother with. Both functions clip the covers to the view first and
 * compute on boxes held as edges, turning them back into rectangles at the end. UncoveredRects
 * sweeps the view from left to right in slabs, while UsefulCovers filters by area and keeps the
 * largest.
 */
#include "engine/render/ScreenCover.h"

#include <algorithm>

namespace engine {

namespace {
// Edges instead of sizes; x1 and y1 are exclusive.
struct Box {
    int x0, y0, x1, y1;
};

// A rectangle outside v comes back with its edges crossed. Test Empty before using Area, since two
// negative sides would multiply to a positive area.
Box Clip(const RectInt& r, const Box& v) {
    return {std::max(r.x, v.x0), std::max(r.y, v.y0), std::min(r.x + r.width, v.x1), std::min(r.y + r.height, v.y1)};
}

bool Empty(const Box& b) { return b.x1 <= b.x0 || b.y1 <= b.y0; }
long long Area(const Box& b) { return static_cast<long long>(b.x1 - b.x0) * (b.y1 - b.y0); }
RectInt ToRect(const Box& b) { return {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0}; }
}  // namespace

std::vector<RectInt> UncoveredRects(RectInt view, std::span<const RectInt> covers) {
    const Box v{view.x, view.y, view.x + view.width, view.y + view.height};
    if (Empty(v)) return {};
    std::vector<Box> cs;
    std::vector<int> xs{v.x0, v.x1};
    for (const RectInt& c : covers) {
        Box b = Clip(c, v);
        if (Empty(b)) continue;
        cs.push_back(b);
        xs.push_back(b.x0);
        xs.push_back(b.x1);
    }
    if (cs.empty()) return {view};
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

    // Vertical slabs between cover edges; in each, the free spans of y. A span that carries on
    // from the slab before widens that rectangle instead of starting a new one.
    std::vector<Box> done, open, next;
    // For a 100x100 view and a cover over x 20 to 60, y 30 to 80, the slabs are 0-20, 20-60 and
    // 60-100. The outer two are free from 0 to 100 and the middle one at 0-30 and 80-100, which
    // gives four rectangles.
    std::vector<std::pair<int, int>> spans;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        const int sx0 = xs[i], sx1 = xs[i + 1];
        spans.clear();
        // The clipped covers' edges are all in xs, so a cover spans a slab completely or not at
        // all.
        for (const Box& c : cs)
            if (c.x0 <= sx0 && c.x1 >= sx1) spans.emplace_back(c.y0, c.y1);
        std::sort(spans.begin(), spans.end());
        next.clear();
        int y = v.y0;
        auto freeSpan = [&](int y0, int y1) {
            if (y1 <= y0) return;
            // Only a span with the same bottom and top can be widened; otherwise the result would
            // no longer be a rectangle.
            auto it = std::find_if(open.begin(), open.end(), [&](const Box& b) { return b.y0 == y0 && b.y1 == y1; });
            if (it != open.end()) {
                it->x1 = sx1;
                next.push_back(*it);
                open.erase(it);
            } else {
                next.push_back({sx0, y0, sx1, y1});
            }
        };
        for (const auto& [c0, c1] : spans) {
            freeSpan(y, c0);
            // The max matters for a cover nested beside a taller one: its lower top must not pull
            // y back into covered pixels.
            y = std::max(y, c1);
        }
        freeSpan(y, v.y1);
        // What is left in open found no continuation in this slab, so its right edge is final.
        done.insert(done.end(), open.begin(), open.end());
        open.swap(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    std::vector<RectInt> out;
    out.reserve(done.size());
    for (const Box& b : done) out.push_back(ToRect(b));
    return out;
}

std::vector<RectInt> UsefulCovers(RectInt view, std::span<const RectInt> covers, float minFraction, int maxCount) {
    const Box v{view.x, view.y, view.x + view.width, view.y + view.height};
    // For an 800x600 view and a fraction of 0.25 the limit is 120000 pixels, so a cover with
    // 400x300 inside the view just stays.
    const double minArea = static_cast<double>(minFraction) * static_cast<double>(view.width) * view.height;
    std::vector<Box> kept;
    for (const RectInt& c : covers) {
        Box b = Clip(c, v);
        if (!Empty(b) && static_cast<double>(Area(b)) >= minArea) kept.push_back(b);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Box& a, const Box& b) { return Area(a) > Area(b); });
    // Runs after the sort, so the smallest covers are the ones dropped. A negative maxCount keeps
    // none.
    if (static_cast<int>(kept.size()) > maxCount) kept.resize(static_cast<std::size_t>(std::max(0, maxCount)));
    std::vector<RectInt> out;
    for (const Box& b : kept) out.push_back(ToRect(b));
    return out;
}

}  // namespace engine
