#pragma once
// Pieces every scene of the game is made of: a camera, a screen canvas, full-screen images.
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "party/data/SeatColors.h"

namespace engine {
class Camera;
class GameObject;
class Light;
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

// The arenas' daylight: a clear sky behind the match camera and a warm sun.
inline constexpr engine::Color SKY{0x8F / 255.0f, 0xD0 / 255.0f, 0xF2 / 255.0f, 1.0f};
inline constexpr engine::Color SUNLIGHT{0xFF / 255.0f, 0xF4 / 255.0f, 0xE0 / 255.0f, 1.0f};
// The scene's "Main Camera" (tagged so), clearing to background; its place is the game's.
engine::Camera* MakeMainCamera(float fieldOfView, engine::Color background = SKY);
// The scene's directional "Sun", pointing along euler (degrees).
engine::Light* MakeSun(engine::Vector3 euler, float intensity, float shadowStrength, engine::Color color = SUNLIGHT);
// A screen-space overlay canvas whose short side is 1080 units on every screen (1920 x 1080 landscape).
engine::ui::Canvas* MakeCanvas(const char* name, int sortingOrder = 0);
// A child rectangle stretched over its parent.
engine::ui::RectTransform* MakeStretched(const char* name, engine::Transform* parent);
engine::ui::Image* MakeFullScreenImage(const char* name, engine::Transform* parent, engine::Color color);

}  // namespace scenekit
