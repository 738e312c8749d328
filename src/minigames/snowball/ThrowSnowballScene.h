#pragma once
#include "engine/core/Prefab.h"

namespace engine {
class Scene;
}

namespace MiniGame::ThrowSnowball {
// Root "Snowball": a white ball (Snowball, kinematic rigid body without gravity, trigger sphere).
const engine::Prefab& SnowballTemplate();
// A little puff of snow where a ball bursts.
const engine::Prefab& SnowBurstTemplate();
}  // namespace MiniGame::ThrowSnowball

// The "ThrowSnowball" scene: the plain arena under snow, a few snow heaps, the seats.
void BuildThrowSnowballScene(engine::Scene& scene);
