#pragma once
// What every match scene is made of besides its arena: the root carrying the scene's parameters
// (and, once the game adds it, the mini-game), the players' spawner with one point per seat, the
// four seats' control blocks, and the camera framing the play space clear of those blocks.
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "shared/party/MatchCamera.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine
class PlayersSpawner;

namespace content::party {

struct MatchScaffold {
    engine::GameObject* root = nullptr;
    PlayersSpawner* spawner = nullptr;
    MatchCamera* framing = nullptr;
};

// How the game's camera sees its match: the points outlining where figures go (the spawn
// points' figures are added), and whether the camera may move (Dolly) or is moved by the game's
// own code and may only change its field of view (Zoom).
struct MatchView {
    engine::Camera* camera = nullptr;  // the scene's own camera (the loader's is the main one while it builds)
    std::vector<engine::Vector3> playSpace;
    FrameMode mode = FrameMode::Dolly;
};

// Root rootName with its SceneParams, "PlayersSpawner" below it with "Spawn1".."SpawnN" at the
// given points (seat order), the seats' control blocks, and the framing on the view's camera.
// The game adds its component to root.
MatchScaffold BuildMatchScaffold(const std::string& rootName, const std::vector<engine::Vector3>& spawnPoints,
                                 const MatchView& view);

// "PlayersSpawner" below parent with "Spawn1".."SpawnN" at the given points.
PlayersSpawner* BuildPlayersSpawner(engine::Transform* parent, const std::vector<engine::Vector3>& spawnPoints);

}  // namespace content::party
