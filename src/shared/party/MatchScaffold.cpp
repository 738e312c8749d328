/*
 * Assembles the common objects of a match scene and wires them together. The spawn points are used
 * twice, as the spawner's transforms and as figure boxes the camera must keep in view, so both
 * follow from one list.
 */
#include "shared/party/MatchScaffold.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "framework/log/Log.h"
#include "framework/scenes/SceneParams.h"
#include "party/PlayersSpawner.h"
#include "shared/party/SeatControls.h"

using namespace engine;

namespace content::party {

PlayersSpawner* BuildPlayersSpawner(Transform* parent, const std::vector<Vector3>& spawnPoints) {
    GameObject* go = GameObject::Create("PlayersSpawner", parent);
    auto* spawner = go->AddComponent<PlayersSpawner>();
    for (std::size_t i = 0; i < spawnPoints.size(); ++i) {
        GameObject* p = GameObject::Create("Spawn" + std::to_string(i + 1), go->transform());
        p->transform()->setPosition(spawnPoints[i]);
        // Pushed in list order, so index 0 holds Spawn1.
        spawner->_playersSpawners.push_back(p->transform());
    }
    return spawner;
}

MatchScaffold BuildMatchScaffold(const std::string& rootName, const std::vector<Vector3>& spawnPoints, const MatchView& view) {
    MatchScaffold s;
    s.root = GameObject::Create(rootName);
    s.root->AddComponent<org::quorvel::framework::scenes::SceneParams>();
    s.spawner = BuildPlayersSpawner(s.root->transform(), spawnPoints);
    GameObject* controls = SeatControlsTemplate().Instantiate();
    Camera* camera = view.camera;
    if (!camera) {
        org::quorvel::framework::Log::E("BuildMatchScaffold", "no camera to frame the match of " + rootName);
        // The root, spawner and controls already exist here; only framing stays null, so callers
        // check it before use.
        return s;
    }
    s.framing = camera->gameObject()->AddComponent<MatchCamera>();
    s.framing->_mode = view.mode;
    // Without controls the reference stays unset, and MatchCamera then assumes blocks with the
    // score strip.
    if (controls) s.framing->_blocks = controls->GetComponent<CornerBlocksLayout>();
    s.framing->_points.playSpace = view.playSpace;
    for (const Vector3& p : spawnPoints) AddFigurePoints(s.framing->_points.figures, p);
    return s;
}

}  // namespace content::party
