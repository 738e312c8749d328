#pragma once
// The game's look in one place: palette, type sizes, rounded buttons and panels with localized
// labels, popup dimming. Sizes are canvas units of the 1920 x 1080 reference; anchors are
// parent-normalised points. Menu roots and templates are in menus/core/MenuStyle.h.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "party/data/SeatColors.h"

namespace engine {
class Sprite;
}
namespace engine::ui {
class Button;
class Image;
class RawImage;
class RectTransform;
}  // namespace engine::ui
namespace org::quorvel::framework {
class LocalizedTextView;
}

namespace uistyle {

namespace pal = engine::ui::palette;
inline constexpr engine::Color INDIGO = pal::Indigo;
inline constexpr engine::Color VIOLET = pal::Violet;
inline constexpr engine::Color ORANGE = pal::Orange;      // primary buttons
inline constexpr engine::Color PURPLE = pal::Purple;      // secondary buttons
inline constexpr engine::Color WHITE = pal::White;        // neutral buttons, text on dark
inline constexpr engine::Color COIN = pal::Coin;
inline constexpr engine::Color GEM = pal::Gem;
inline constexpr engine::Color TEXT_DARK = pal::Indigo;   // text on light
// The seats' colours, in seat order.
inline constexpr const engine::Color (&SEATS)[SEAT_COUNT] = SEAT_COLORS;
inline constexpr engine::Color CARD{0.97f, 0.96f, 1.0f, 1.0f};
inline constexpr engine::Color DIM{0.06f, 0.05f, 0.16f, 0.62f};
inline constexpr engine::Color PILL{0.10f, 0.09f, 0.26f, 0.78f};

inline constexpr int TITLE_SIZE = 84;
inline constexpr int BUTTON_SIZE = 50;
inline constexpr int BODY_SIZE = 34;
inline constexpr int SMALL_SIZE = 24;
inline constexpr float ROUNDNESS = 0.18f;

engine::ui::RectTransform* MakeRect(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                                    engine::Vector2 position, engine::Vector2 size);
engine::ui::RectTransform* MakeStretched(const std::string& name, engine::Transform* parent);
// A text stretched over its parent. With a key it gets a LocalizedTextView showing that key.
engine::ui::Text* MakeLabel(const std::string& name, engine::Transform* parent, const std::string& key, int size,
                            engine::Color color = WHITE, engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter,
                            bool bold = true, bool toUpper = true);
// A rounded panel (darker bottom edge) placed like MakeRect.
engine::ui::Image* MakePanel(const std::string& name, engine::Transform* parent, engine::Color face,
                             engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size, float edge = 8.0f);
// A rounded button with a localized upper-case label (child "Label" of its face); squashes when held.
engine::ui::Button* MakeButton(const std::string& name, engine::Transform* parent, const std::string& labelKey,
                               engine::Color face, engine::Vector2 anchor, engine::Vector2 position,
                               engine::Vector2 size, int fontSize = BUTTON_SIZE,
                               engine::Color labelColor = WHITE);
// The button's label view (to change its key from code).
org::quorvel::framework::LocalizedTextView* ButtonLabel(engine::ui::Button* button);
// A full-screen dark veil that also catches taps under a popup.
engine::ui::Image* MakeDim(engine::Transform* parent, engine::Color color = DIM);
// The menus' indigo-to-violet background.
engine::ui::RawImage* MakeBackground(engine::Transform* parent);
// An image showing a sprite (tinted), placed like MakeRect; it takes no taps.
engine::ui::Image* MakeIcon(const std::string& name, engine::Transform* parent, std::shared_ptr<engine::Sprite> sprite,
                            engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                            engine::Color color = WHITE);
// Best fit between min and max: the text shrinks instead of being cut on a narrow screen.
void FitText(engine::ui::Text* t, int min, int max);
// Sets a stretched rectangle's insets from its parent's edges (left, bottom, right, top).
void SetInsets(engine::ui::RectTransform* rt, float left, float bottom, float right, float top);

// Moves the pivot without moving the rectangle.
void SetPivotKeepingPlace(engine::ui::RectTransform* rt, engine::Vector2 pivot);

}  // namespace uistyle
