#pragma once
#include <vector>

#include "engine/core/Prefab.h"

namespace engine {
class Scene;
}

namespace MiniGame::FreeFall {

inline constexpr float SHAFT_HALF_WIDTH = 6.0f;

// A wall segment: FloorItem with four walls, each a unit box with a collider on "Ground".
const engine::Prefab& FloorTemplate();
// The traps, each a TrapItem whose pieces are tagged "Trap" and whose open spots are authored:
// a half slab, a cross of beams, a frame round a hole, and an L over three quarters.
const std::vector<engine::Prefab>& TrapTemplates();
const engine::Prefab& GroundTileTemplate();

}  // namespace MiniGame::FreeFall

// The "FreeFall" scene: the shaft seen from above, falling with the deepest figure.
void BuildFreeFallScene(engine::Scene& scene);
