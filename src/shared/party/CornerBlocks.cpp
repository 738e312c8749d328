/*
 * Computes the screen rectangles that cover the arena during a match: four corner blocks, and the
 * buttons and clock at the top middle. Two scales are at work: blocks follow the short side of the
 * screen, the top middle follows the menu canvases. Pixels count upward from the bottom left, so a
 * lower edge is a smaller y. The overloads taking an area and size depend on their arguments
 * alone; the others read the current Screen.
 */
#include "shared/party/CornerBlocks.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"

using namespace engine;

namespace content::party {

// A screen without a size yet gives 1, not a scale of zero.
float CornerUnitScale(float w, float h) {
    const float shortSide = std::min(w, h);
    return shortSide > 0.0f ? shortSide / CORNER_UNITS_PER_SHORT_SIDE : 1.0f;
}

// The screen's safe area already leaves out the game's own overlays (the ad banner).
Rect MatchArea() { return Screen::safeArea(); }

// Landscape gives 320 by 460, portrait 460 by 320; an exactly square area counts as landscape.
Vector2 CornerBlockSize(Rect area, bool scoreOrLives) {
    if (!scoreOrLives) return {CORNER_BLOCK_SIZE.y, CORNER_BLOCK_SIZE.y};
    return area.width >= area.height ? Vector2(CORNER_BLOCK_SIZE.y, CORNER_BLOCK_SIZE.x) : CORNER_BLOCK_SIZE;
}

std::array<Rect, 4> CornerBlockRects(Rect area, float scale, bool scoreOrLives) {
    const Vector2 size = CornerBlockSize(area, scoreOrLives) * scale;
    const float w = size.x, h = size.y, inset = CORNER_BLOCK_INSET * scale;
    const float left = area.xMin() + inset, right = area.xMax() - inset - w;
    const float bottom = area.yMin() + inset, top = area.yMax() - inset - h;
    return {Rect(left, bottom, w, h), Rect(right, bottom, w, h), Rect(right, top, w, h), Rect(left, top, w, h)};
}

namespace {
float CurrentScale() { return CornerUnitScale(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())); }
}  // namespace

Rect SeatBlockScreenRect(int seat, bool scoreOrLives) {
    const auto rects = CornerBlockRects(MatchArea(), CurrentScale(), scoreOrLives);
    // A seat outside 0..3 gets the nearest valid block.
    return rects[static_cast<std::size_t>(std::clamp(seat, 0, 3))];
}

namespace {
// Geometric mean of the two side ratios, so 1920 x 1080 and 1080 x 1920 both give 1.
float MenuUnitScale(float w, float h) { return std::sqrt(w * h / (1920.0f * 1080.0f)); }
}  // namespace

Rect MatchClockRect(Rect area, float w, float h, bool scoreOrLives) {
    const float scale = MenuUnitScale(w, h);
    const Vector2 size = MATCH_CLOCK_SIZE * scale;
    const auto blocks = CornerBlockRects(area, CornerUnitScale(w, h), scoreOrLives);
    // Space between the top blocks. At 1920 x 1080 with scores it is 1252, so the clock's middle
    // lies at 1080 - 196 = 884. At 1080 x 1920 it is 132, less than the 246 needed, and the clock
    // drops under the blocks to 1522.
    const float gap = blocks[2].xMin() - blocks[3].xMax(), margin = 8.0f * scale;
    const float middle = gap >= size.x + 2.0f * margin ? area.yMax() - MATCH_CLOCK_Y * scale
                                                       : blocks[3].yMin() - 2.0f * margin - size.y * 0.5f;
    return Rect(area.center().x - size.x * 0.5f, middle - size.y * 0.5f, size.x, size.y);
}

std::vector<Rect> MatchCoverRects(Rect area, float w, float h, bool scoreOrLives) {
    const auto blocks = CornerBlockRects(area, CornerUnitScale(w, h), scoreOrLives);
    std::vector<Rect> out(blocks.begin(), blocks.end());
    const Vector2 hud = MATCH_HUD_SIZE * MenuUnitScale(w, h);
    // The buttons and the clock, as one piece down from the top middle.
    const Rect clock = MatchClockRect(area, w, h, scoreOrLives);
    // The lower of the two bottoms wins, so the piece still reaches a clock that has moved under
    // the blocks.
    const float width = std::max(hud.x, clock.width), bottom = std::min(area.yMax() - hud.y, clock.yMin());
    out.push_back(Rect(area.center().x - width * 0.5f, bottom, width, area.yMax() - bottom));
    return out;
}

std::vector<Rect> MatchCoverRects(bool scoreOrLives) {
    return MatchCoverRects(MatchArea(), static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), scoreOrLives);
}

// A point exactly at the clearance counts as free. Blocks are grown as rectangles, so their
// corners keep points slightly further off.
bool InFreeArea(Vector2 p, Rect area, std::span<const Rect> blocks, float clearance) {
    if (p.x < area.xMin() + clearance || p.x > area.xMax() - clearance || p.y < area.yMin() + clearance ||
        p.y > area.yMax() - clearance)
        return false;
    for (const Rect& b : blocks)
        if (p.x > b.xMin() - clearance && p.x < b.xMax() + clearance && p.y > b.yMin() - clearance &&
            p.y < b.yMax() + clearance)
            return false;
    return true;
}

}  // namespace content::party
