#pragma once
// Builders for the common widgets in the game's look: rounded panels and buttons with a darker
// bottom edge, bold upper-case labels, gradient backgrounds. Sizes are in canvas units.
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class RectTransform;
class Image;
class RawImage;
class Button;
class Canvas;

namespace palette {
inline constexpr Color Indigo{0x2B / 255.0f, 0x2A / 255.0f, 0x5C / 255.0f, 1};
inline constexpr Color Violet{0x5B / 255.0f, 0x3F / 255.0f, 0x9E / 255.0f, 1};
inline constexpr Color Orange{0xFF / 255.0f, 0x8A / 255.0f, 0x3D / 255.0f, 1};
inline constexpr Color Purple{0x7B / 255.0f, 0x61 / 255.0f, 0xFF / 255.0f, 1};
inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Coin{0xFF / 255.0f, 0xD2 / 255.0f, 0x3F / 255.0f, 1};
inline constexpr Color Gem{0x3D / 255.0f, 0xE0 / 255.0f, 0xE0 / 255.0f, 1};
}  // namespace palette

struct UIFactory {
    // A screen-space canvas scaled from the 1920x1080 reference.
    static Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0);
    // A rectangle centred on its anchor point (x, y in parent-normalised anchors).
    static RectTransform* CreateRect(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                                     Vector2 size);
    static Image* CreateImage(const std::string& name, Transform* parent, Color color, float cornerRadius = 0.0f);
    static Text* CreateText(const std::string& name, Transform* parent, const std::string& text, int size,
                            Color color = palette::White, TextAnchor align = TextAnchor::MiddleCenter,
                            FontStyle style = FontStyle::Bold);
    // A panel: rounded face over a darker bottom edge of `edge` units.
    static Image* CreatePanel(const std::string& name, Transform* parent, Color face, float cornerRadius,
                              float edge = 8.0f);
    // A rounded button with an upper-case bold label; the label is its child "Label".
    static Button* CreateButton(const std::string& name, Transform* parent, const std::string& label, Color face,
                                Color labelColor = palette::White, int fontSize = 48);
    // A vertical two-colour gradient stretched over the parent.
    static RawImage* CreateGradient(const std::string& name, Transform* parent, Color bottom, Color top);
    static Color Darker(Color c, float k = 0.72f) { return {c.r * k, c.g * k, c.b * k, c.a}; }
};

}  // namespace engine::ui
