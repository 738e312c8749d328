#pragma once
// Looks over every screen-space canvas as it is now and reports what a player would see as a
// broken layout: a text that does not fit its rectangle or the screen, two texts drawn over each
// other, two tappable things overlapping, or a tappable thing outside the safe area. Only what a
// player can see and reach counts: things covered by a popup's veil, faded out or clipped away by
// a scroll view are left alone.
#include <string>
#include <vector>

#include "engine/math/Rect.h"

namespace engine::ui {

struct LayoutIssue {
    std::string kind;   // "text-overflow", "text-split", "text-offscreen", "text-overlap",
                        // "tap-overlap", "tap-unsafe"
    std::string path;   // the object, as its names from the canvas down
    std::string other;  // the second object of an overlap
    Rect rect;          // in screen pixels
    std::string ToString() const;
};

struct LayoutCheckOptions {
    Rect screen;    // in pixels; empty: the whole screen
    Rect safeArea;  // empty: Screen::deviceSafeArea()
    float tolerance = 2.0f;  // pixels a rectangle may pass a limit by
};

std::vector<LayoutIssue> CheckLayout(const LayoutCheckOptions& options = {});

}  // namespace engine::ui
