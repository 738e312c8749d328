#pragma once
// Authored content of the knife-throw game: the knife, the spinning target and the arena scene.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
class Scene;
}

namespace content::knife {

// Spawn point of seat i (0..3): on the diagonal toward the seat's corner of the screen, so each
// figure stands next to its own control block.
engine::Vector3 SpawnPoint(int seat);
inline constexpr float SPAWN_RADIUS = 10.0f;
inline constexpr float SPAWN_ANGLE = 27.0f;
// The target's side, where a knife's tip touches it.
inline constexpr float TARGET_RADIUS = 5.0f;

// An upright ring round the y axis: outer and inner walls and the flat top between them.
std::shared_ptr<engine::Mesh> RingMesh(float inner, float outer, float bottom, float top, int segments);

// Root "Knife": Knife, a kinematic rigid body without gravity, a box collider around the blade
// and a mesh whose first material (the handle) takes the owner's colour. The blade points along
// local +z and lies in the local y-z plane; sized for a hand of scale 2. Layer "OnlyGround"
// while in the hand.
const engine::Prefab& KnifeTemplate();

// Bursts where a knife lands: a spark where it strikes a stuck knife, wood chips where it sticks.
// Each plays once and removes itself (HitEffect).
const engine::Prefab& SparkTemplate();
const engine::Prefab& ChipsTemplate();
class HitEffect : public engine::Component {
public:
    void Awake() override;
};

// Root "Target": Target (starting at 100 degrees per second), a kinematic rigid body and a
// capsule collider of radius TARGET_RADIUS around the knives' height, with the striped drum.
const engine::Prefab& TargetTemplate();

}  // namespace content::knife

// The scene "KnifesHit": camera, light, the sand arena, the target at the origin, the mini-game
// with its four spawn points and the four seat control blocks.
void BuildKnifesHitScene(engine::Scene& scene);
