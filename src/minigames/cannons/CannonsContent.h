#pragma once
// Authored content of the cannons arena: the pop-up cannon, its ball and the cannon's animations.
#include <memory>

#include "engine/core/Prefab.h"

namespace engine {
class AnimatorController;
class Scene;
}  // namespace engine

namespace content::cannons {

// Root "Cannon" (Cannon, Animator): a kinematic "Model" that rises out of the floor carrying the
// barrel, which points along the root's -x, and the muzzle point "Model/BulletSpawn".
const engine::Prefab& CannonTemplate();

// Root "Bullet" tagged "Bullet": a slow heavy ball (Bullet, rigid body without gravity, sphere).
const engine::Prefab& BulletTemplate();

// Entry "show" (rise, ends with OnEndShowAnimation) -> "aim" (charge and recoil, in time with the
// shot 0.5 s later) -> "idle"; trigger "hide" sinks it (0.5 s, ends with OnEndHideAnimation);
// trigger "show" plays the rise again.
std::shared_ptr<engine::AnimatorController> CannonAnimatorController();

inline constexpr float SHOW_SECONDS = 0.6f;
inline constexpr float HIDE_SECONDS = 0.5f;
inline constexpr float BALL_RADIUS = 0.32f;
inline constexpr float MUZZLE_HEIGHT = 0.75f;

}  // namespace content::cannons

// The "Cannons" scene: a round walled arena, the cannon ring, spawn points for four, the seat blocks.
void BuildCannonsScene(engine::Scene& scene);
