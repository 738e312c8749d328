#pragma once
namespace engine {
class Scene;
}

namespace MiniGame::Dodge {
inline constexpr float PLATFORM_RADIUS = 5.8f;
inline constexpr float SPAWN_RADIUS = 3.4f;
}  // namespace MiniGame::Dodge

// The "Dodge" scene: a round platform with the sweeping bar's pivot in its middle, four figures
// around it at the same distance, the seat blocks.
void BuildDodgeScene(engine::Scene& scene);
