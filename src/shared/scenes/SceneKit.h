#pragma once
// Pieces every scene of the game is made of: a camera, a screen canvas, full-screen images.
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "party/data/SeatColors.h"

namespace engine {
class Camera;
class GameObject;
class Mesh;
class Transform;
namespace ui {
class Canvas;
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace scenekit {

// A colour written as "#RRGGBB" in authored content; white when the text is malformed.
inline engine::Color Hex(const char* hex) { return engine::Color::FromHex(hex).value_or(engine::Color::white()); }

// The palette of the menus.
inline constexpr engine::Color INDIGO{0x2B / 255.0f, 0x2A / 255.0f, 0x5C / 255.0f, 1.0f};
inline constexpr engine::Color VIOLET{0x5B / 255.0f, 0x3F / 255.0f, 0x9E / 255.0f, 1.0f};
// The seats' colours (party/data/SeatColors.h), in seat order.
inline constexpr const engine::Color (&SEAT_COLORS)[SEAT_COUNT] = ::SEAT_COLORS;

// A primitive under parent with its own plain material of color.
engine::GameObject* Visual(const char* name, engine::Transform* parent, const std::shared_ptr<engine::Mesh>& mesh,
                           engine::Color color, engine::Vector3 pos, bool castShadows);

engine::Camera* MakeCamera(const char* name, engine::Color background, float depth = 0.0f);
// A screen-space overlay canvas whose short side is 1080 units on every screen (1920 x 1080 landscape).
engine::ui::Canvas* MakeCanvas(const char* name, int sortingOrder = 0);
// A child rectangle stretched over its parent.
engine::ui::RectTransform* MakeStretched(const char* name, engine::Transform* parent);
engine::ui::Image* MakeFullScreenImage(const char* name, engine::Transform* parent, engine::Color color);

}  // namespace scenekit
