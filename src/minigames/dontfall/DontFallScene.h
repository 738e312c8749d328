#pragma once
// The "DontFall" scene: a floating floor of 7 x 7 hinged tiles over a bed of spikes, spawn points
// on four tiles that never drop, and the seat blocks.
#include "engine/core/Prefab.h"

namespace engine {
class Scene;
}

namespace MiniGame::DontFall {

inline constexpr int FLOOR_TILES = 7;
inline constexpr float TILE_STEP = 2.0f;
inline constexpr float SPIKES_DEPTH = 6.0f;

// Root "GroundCell" (GroundCell, Animator): "Hinge" carrying "Plate", a kinematic box the figures
// stand on. Trigger "drop" sinks the plate into the pit, "idle" brings an open one back.
const engine::Prefab& GroundCellTemplate();

void BuildDontFallScene(engine::Scene& scene);

}  // namespace MiniGame::DontFall
