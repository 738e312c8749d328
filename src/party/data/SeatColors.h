#pragma once
// The seats' colours, in seat order (player1..player4: red, blue, green, yellow): the ground
// marker, the control block, the score, the menus' seat dots and the title's letters all use them.
#include "engine/math/Color.h"

inline constexpr int SEAT_COUNT = 4;
inline constexpr engine::Color SEAT_COLORS[SEAT_COUNT] = {
    {0xFF / 255.0f, 0x5A / 255.0f, 0x4E / 255.0f, 1.0f},  // tomato red
    {0x3F / 255.0f, 0xA2 / 255.0f, 0xFF / 255.0f, 1.0f},  // sky blue
    {0x35 / 255.0f, 0xD0 / 255.0f, 0x8A / 255.0f, 1.0f},  // mint green
    {0xFF / 255.0f, 0xC4 / 255.0f, 0x3D / 255.0f, 1.0f},  // sunflower
};
