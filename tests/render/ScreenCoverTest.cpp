/*
 * Checks by counting pixels how a view is cut into the rectangles that no cover hides, and which
 * covers are kept as worth using. UncoveredRects is compared with a brute-force count over fixed
 * and random layouts, and UsefulCovers with areas worked out by hand. No GL context is needed.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/render/ScreenCover.h"

using namespace engine;

namespace {

// Right and bottom edges are exclusive, so touching rectangles share no pixel and an empty one
// holds none.
bool Inside(const RectInt& r, int x, int y) { return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height; }

// Every pixel of view is in exactly one piece when no cover holds it, in none when one does.
void ExpectExactCover(const RectInt& view, const std::vector<RectInt>& covers, const std::vector<RectInt>& pieces,
                      const char* what) {
    for (const RectInt& p : pieces) {
        EXPECT_GT(p.width, 0) << what;
        EXPECT_GT(p.height, 0) << what;
    }
    int wrong = 0;
    // Goes two pixels past the view on each side to catch pieces that stick out of it.
    for (int y = view.y - 2; y < view.y + view.height + 2; ++y)
        for (int x = view.x - 2; x < view.x + view.width + 2; ++x) {
            bool covered = false;
            for (const RectInt& c : covers) covered |= Inside(c, x, y);
            // A count, not a flag: overlapping pieces give 2 and are reported as wrong.
            int in = 0;
            for (const RectInt& p : pieces) in += Inside(p, x, y);
            const int want = Inside(view, x, y) && !covered ? 1 : 0;
            if (in != want) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << what;
}

TEST(ScreenCover, PiecesHoldExactlyTheUncoveredPixels) {
    // The view does not start at zero, so mixing up view and screen coordinates would show.
    const RectInt view{3, 2, 64, 40};
    const struct {
        const char* what;
        std::vector<RectInt> covers;
        std::size_t maxPieces;
    } cases[] = {
        {"nothing covered", {}, 1},
        {"all covered", {{0, 0, 80, 50}}, 0},
        {"cover outside the view", {{70, 0, 10, 10}}, 1},
        {"four corner blocks", {{3, 2, 12, 15}, {55, 2, 12, 15}, {3, 27, 12, 15}, {55, 27, 12, 15}}, 5},
        {"overlapping and touching covers", {{10, 10, 20, 10}, {15, 5, 10, 30}, {30, 10, 5, 10}}, 8},
    };
    for (const auto& c : cases) {
        const auto pieces = UncoveredRects(view, c.covers);
        ExpectExactCover(view, c.covers, pieces, c.what);
        EXPECT_LE(pieces.size(), c.maxPieces) << c.what << ": neighbouring slabs with the same gaps merge";
    }
    // A fixed seed gives the same layouts on each run. Sizes can be 0 and positions start at -3,
    // so empty covers and covers across the view's edge can occur.
    std::mt19937 rng(5);
    for (int round = 0; round < 40; ++round) {
        std::vector<RectInt> covers;
        const int n = static_cast<int>(rng() % 7);
        for (int i = 0; i < n; ++i)
            covers.push_back({static_cast<int>(rng() % 70) - 3, static_cast<int>(rng() % 46) - 3,
                              static_cast<int>(rng() % 30), static_cast<int>(rng() % 25)});
        ExpectExactCover(view, covers, UncoveredRects(view, covers), "random covers");
    }
}

TEST(ScreenCover, OnlyLargeCoversCountAndTheLargestFirst) {
    const RectInt view{0, 0, 100, 100};
    const std::vector<RectInt> covers{{0, 0, 5, 5}, {-50, -50, 60, 60}, {40, 40, 30, 30}, {90, 90, 30, 30}};
    // A cover needs 1 percent of 10000 pixels, which is 100. The 5 x 5 one has 25 and drops out,
    // the 30 x 30 one has 900 and comes first. Two are clipped to 10 x 10, and the earlier one at
    // x 0 takes the second place.
    const auto kept = UsefulCovers(view, covers, 0.01f, 2);
    ASSERT_EQ(kept.size(), 2u);
    // Clipped to the view first: the one mostly outside keeps its 10 x 10 inside.
    EXPECT_EQ(kept[0].width, 30);
    EXPECT_EQ(kept[1].width, 10);
    EXPECT_EQ(kept[1].x, 0);
    // Half the view would be 5000 pixels, and the largest cover has 900.
    EXPECT_TRUE(UsefulCovers(view, covers, 0.5f, 8).empty());
}

}  // namespace
