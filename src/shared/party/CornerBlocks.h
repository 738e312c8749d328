#pragma once
// Where the four seats' control blocks sit on screen: one in each corner of the match area (the
// safe area less the ad banner), sized by the screen's short side so a phone held either way and
// a tablet get the same thumb-sized blocks. The block layout and the arena cameras both read
// these rectangles, so nothing a seat must see is drawn under another seat's block.
#include <array>
#include <span>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace content::party {

// Canvas units across the screen's short side, and a block's long and short side and inset in
// those units. A block's long side runs along the screen's short side (upright on a landscape
// screen, lying on a portrait one), so the arena keeps the whole length of the long side.
inline constexpr float CORNER_UNITS_PER_SHORT_SIDE = 1080.0f;
inline constexpr engine::Vector2 CORNER_BLOCK_SIZE{460.0f, 320.0f};
inline constexpr float CORNER_BLOCK_INSET = 14.0f;
// How far the arena keeps its figures from a block or the area's edge, in canvas units.
inline constexpr float CORNER_CLEARANCE = 20.0f;
// The match's own buttons at the top middle (pause and the match clock), in the units of the
// menu canvases (scaled from 1920 x 1080, halfway between width and height).
inline constexpr engine::Vector2 MATCH_HUD_SIZE{240.0f, 250.0f};

// The match clock's pill, in the same units. It sits under the pause button, or, where the top
// blocks leave it too narrow a gap (a tall screen's blocks that show a score or lives), under them.
inline constexpr engine::Vector2 MATCH_CLOCK_SIZE{230.0f, 96.0f};
inline constexpr float MATCH_CLOCK_Y = 196.0f;  // its middle under the top edge, beside the blocks

// Pixels per canvas unit for a screen of w by h pixels.
float CornerUnitScale(float w, float h);

// The match area in pixels (origin bottom-left): the screen's safe area, which leaves out the banner.
engine::Rect MatchArea();

// A block's width and height in canvas units on an area of this shape. The score and lives take
// a strip beside the stick or button; a game that shows neither gets square blocks.
engine::Vector2 CornerBlockSize(engine::Rect area, bool scoreOrLives = true);

// Block rectangles in pixels for seats player1..player4 (bottom-left, bottom-right, top-right,
// top-left) inside area, at scale pixels per canvas unit.
std::array<engine::Rect, 4> CornerBlockRects(engine::Rect area, float scale, bool scoreOrLives = true);

// The rectangle the block of seat index 0..3 covers on the current screen, in pixels from the
// bottom-left; what layout checks test taps and figures against.
engine::Rect SeatBlockScreenRect(int seat, bool scoreOrLives = true);

// Where the match clock sits in pixels on area of a w by h screen.
engine::Rect MatchClockRect(engine::Rect area, float w, float h, bool scoreOrLives = true);

// Everything drawn over the arena in area of a w by h screen: the four blocks, then the top
// middle's buttons and clock.
std::vector<engine::Rect> MatchCoverRects(engine::Rect area, float w, float h, bool scoreOrLives = true);
// The same on the current screen.
std::vector<engine::Rect> MatchCoverRects(bool scoreOrLives = true);

// Whether a screen point lies in area, at least clearance pixels from its edges and from every
// cover.
bool InFreeArea(engine::Vector2 p, engine::Rect area, std::span<const engine::Rect> covers, float clearance);

}  // namespace content::party
