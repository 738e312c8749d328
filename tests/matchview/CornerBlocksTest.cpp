// The seats' corner blocks: where they sit at each screen shape and safe area, and that the drawn
// blocks cover exactly the rectangles the layout checks and the cameras are given.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIWalk.h"
#include "shared/party/CornerBlocks.h"
#include "shared/party/SeatControls.h"
#include "support/MiniGameMatch.h"

using content::party::CornerBlockRects;
using content::party::CornerUnitScale;
using engine::Rect;

namespace {

struct Case {
    int w, h;
    float left, bottom, right, top;  // safe-area insets in pixels
};
const Case kCases[] = {
    {720, 1280, 0, 0, 0, 0},   {1080, 2400, 0, 90, 0, 120}, {2400, 1080, 120, 0, 120, 0}, {1024, 768, 0, 0, 0, 0},
    {768, 1024, 0, 0, 0, 0},   {1280, 720, 0, 0, 0, 0},     {1920, 1080, 0, 0, 0, 0},     {3840, 2160, 0, 0, 0, 0},
};

std::string Name(const Case& c) { return std::to_string(c.w) + "x" + std::to_string(c.h); }

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.xMin() >= outer.xMin() - 0.01f && inner.yMin() >= outer.yMin() - 0.01f &&
           inner.xMax() <= outer.xMax() + 0.01f && inner.yMax() <= outer.yMax() + 0.01f;
}

TEST(CornerBlocks, SitInTheSafeAreasCornersApartAndSizedByTheShortSide) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(Name(c));
        const Rect area(c.left, c.bottom, c.w - c.left - c.right, c.h - c.bottom - c.top);
        const float scale = CornerUnitScale(static_cast<float>(c.w), static_cast<float>(c.h));
        const auto rects = CornerBlockRects(area, scale);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_TRUE(Inside(rects[i], area)) << "block " << i;
            for (std::size_t j = i + 1; j < 4; ++j) EXPECT_FALSE(rects[i].Overlaps(rects[j])) << i << " and " << j;
        }
        // Seats by corners: bottom-left, bottom-right, top-right, top-left.
        EXPECT_LT(rects[0].center().x, area.center().x);
        EXPECT_LT(rects[0].center().y, area.center().y);
        EXPECT_GT(rects[1].center().x, area.center().x);
        EXPECT_GT(rects[2].center().y, area.center().y);
        EXPECT_LT(rects[3].center().x, area.center().x);
        // The same thumb-sized block whichever way the screen is held, its long side along the
        // screen's short side.
        const float shortSide = static_cast<float>(std::min(c.w, c.h));
        const float longSide = content::party::CORNER_BLOCK_SIZE.x / content::party::CORNER_UNITS_PER_SHORT_SIDE * shortSide;
        const float blockAcross = c.w >= c.h ? rects[0].height : rects[0].width;
        EXPECT_NEAR(blockAcross, longSide, 0.5f);
        EXPECT_TRUE(content::party::InFreeArea(area.center(), area, content::party::MatchCoverRects(area, static_cast<float>(c.w), static_cast<float>(c.h)), 0.0f))
            << "the middle is the arena's";
    }
}

// The match clock keeps clear of every block: beside the pause button where the top blocks leave
// room, under them where they do not; figures keep away from it as from the buttons.
TEST(CornerBlocks, TheClockNeverSitsUnderABlock) {
    for (const bool scoreOrLives : {false, true})
        for (const Case& c : kCases) {
            SCOPED_TRACE(Name(c) + (scoreOrLives ? " with score" : " bare"));
            const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
            const Rect area(c.left, c.bottom, w - c.left - c.right, h - c.bottom - c.top);
            const Rect clock = content::party::MatchClockRect(area, w, h, scoreOrLives);
            EXPECT_TRUE(Inside(clock, area));
            for (const Rect& b : CornerBlockRects(area, CornerUnitScale(w, h), scoreOrLives)) EXPECT_FALSE(clock.Overlaps(b));
            EXPECT_TRUE(Inside(clock, content::party::MatchCoverRects(area, w, h, scoreOrLives).back()));
        }
}

class SeatBlocksOnScreen : public MiniGameMatch {
protected:
    void TearDown() override {
        engine::Screen::ClearSafeAreaInsets();
        engine::Screen::SetResolution(1280, 720);
        MiniGameMatch::TearDown();
    }
};

// Blocks of a game without a score or lives are square, the widget alone; with either they take
// the strip. Either way the drawn block is the query's rectangle and holds what it shows.
TEST_F(SeatBlocksOnScreen, DrawnWhereTheQueryPutsThemAndFollowTheScreen) {
    engine::GameObject* controls = content::party::SeatControlsTemplate().Instantiate();
    // Through the block's transform, which finds the hidden parts too.
    const auto part = [controls](int seat, const std::string& name) {
        engine::Transform* t = controls->transform()->Find("UserControl_" + std::to_string(seat + 1) + name);
        return t ? dynamic_cast<engine::ui::RectTransform*>(t) : nullptr;
    };
    for (const bool shown : {false, true}) {
        for (int i = 0; i < 4; ++i) {
            ASSERT_NE(part(i, "/Score"), nullptr);
            part(i, "/Score")->gameObject()->SetActive(shown);
        }
        EXPECT_EQ(controls->GetComponent<content::party::CornerBlocksLayout>()->scoreOrLives(), shown);
        for (const Case& c : kCases) {
            SCOPED_TRACE(Name(c) + (shown ? " with score" : " bare"));
            engine::Screen::SetResolution(c.w, c.h);
            engine::Screen::SetSafeAreaInsets(c.left, c.bottom, c.right, c.top);
            Run(1);
            for (int i = 0; i < 4; ++i) {
                auto* block = part(i, "");
                ASSERT_NE(block, nullptr);
                const Rect drawn = engine::ui::detail::WorldRectOf(block);
                const Rect query = content::party::SeatBlockScreenRect(i, shown);
                EXPECT_NEAR(drawn.xMin(), query.xMin(), 1.0f) << "seat " << i;
                EXPECT_NEAR(drawn.yMin(), query.yMin(), 1.0f) << "seat " << i;
                EXPECT_NEAR(drawn.xMax(), query.xMax(), 1.0f) << "seat " << i;
                EXPECT_NEAR(drawn.yMax(), query.yMax(), 1.0f) << "seat " << i;
                if (!shown) {
                    EXPECT_NEAR(drawn.width, drawn.height, 1.0f) << "seat " << i;
                }
                const float pad = 2.0f;
                const Rect plate(drawn.x - pad, drawn.y - pad, drawn.width + 2 * pad, drawn.height + 2 * pad);
                for (const char* inside : {"/TapButton", "/Joystick/Disc", "/Score", "/Score/Symbol"}) {
                    if (!shown && std::string(inside).starts_with("/Score")) continue;
                    EXPECT_TRUE(Inside(engine::ui::detail::WorldRectOf(part(i, inside)), plate)) << "seat " << i << inside;
                }
            }
        }
    }
}

}  // namespace
