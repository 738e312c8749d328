#pragma once
// Authored content of the ping-pong arena: the ball, the bubble every player guards with, and the
// scene itself.
#include "engine/core/Prefab.h"

namespace engine {
class Scene;
}

namespace content::pingpong {

// Root "Ball": Ball, a weightless sphere body that flies flat at BALL_HEIGHT.
const engine::Prefab& BallTemplate();
// Root "Bubble": a see-through sphere with a sphere collider, no body of its own, so it becomes
// part of the player's.
const engine::Prefab& BubbleTemplate();

inline constexpr float BALL_RADIUS = 0.35f;
inline constexpr float BALL_HEIGHT = 0.6f;
inline constexpr float BUBBLE_RADIUS = 0.9f;
// Half the side of the square play space; the goals and walls stand just outside it.
inline constexpr float HALF_SIZE = 7.0f;
// The camera looks at the square from one corner, so each side faces a corner of the screen.
inline constexpr float VIEW_YAW = 45.0f;

}  // namespace content::pingpong

// The "PingPong" scene: a square arena seen across its corner, a goal on each side for the seat
// in that corner of the screen, spawn points on the four walking lines, the seat blocks.
void BuildPingPongScene(engine::Scene& scene);
