#pragma once
namespace engine {
class Scene;
}

namespace MiniGame::Duel {
inline constexpr float RING_RADIUS = 6.0f;
inline constexpr float SPAWN_RADIUS = 3.0f;
}  // namespace MiniGame::Duel

// The "Duel" scene: a round ring standing in a pool, four figures around its middle, the seats.
void BuildDuelScene(engine::Scene& scene);
