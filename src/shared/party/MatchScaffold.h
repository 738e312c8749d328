#pragma once
// What every match scene is made of besides its arena and camera: the root carrying the scene's
// parameters (and, once the game adds it, the mini-game), the players' spawner with one point per
// seat, and the four seats' control blocks.
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class PlayersSpawner;

namespace content::party {

struct MatchScaffold {
    engine::GameObject* root = nullptr;
    PlayersSpawner* spawner = nullptr;
};

// Root rootName with its SceneParams, "PlayersSpawner" below it with "Spawn1".."SpawnN" at the
// given points (seat order), then the seats' control blocks. The game adds its component to root.
MatchScaffold BuildMatchScaffold(const std::string& rootName, const std::vector<engine::Vector3>& spawnPoints);

// "PlayersSpawner" below parent with "Spawn1".."SpawnN" at the given points.
PlayersSpawner* BuildPlayersSpawner(engine::Transform* parent, const std::vector<engine::Vector3>& spawnPoints);

}  // namespace content::party
