#pragma once
// A plain arena for mini-games without props of their own: the three-quarter camera and sun, a
// pastel floor with a low rim on a grass field, and the four seats' spawn points.
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine
class PlayersSpawner;

namespace content::party {

// Half the side of the square floor's play space, inside the rim.
inline constexpr float ARENA_SHELL_HALF_SIZE = 5.5f;

// Camera "Main Camera" (south of the arena looking north, so a stick's up walks away from the
// near seats), "Sun", and "Arena" (floor on layer "Ground", rim wall).
engine::Camera* BuildArenaShell();

// The seats' spawn points by their corners: near left, near right, far right, far left.
std::vector<engine::Vector3> ArenaShellSpawnPoints();

// The floor inside the rim, where figures walk, and the rim round it, for the match camera.
std::vector<engine::Vector3> ArenaShellPlaySpace();

// "PlayersSpawner" below parent with "Spawn1".."Spawn4" by the seats' corners: near left, near
// right, far right, far left.
PlayersSpawner* BuildArenaSpawner(engine::Transform* parent);

}  // namespace content::party
