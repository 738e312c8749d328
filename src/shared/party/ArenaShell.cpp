/*
 * Builds a square arena for a match: lighting and camera, a checkered floor, and a low rim with
 * colliders. BuildArenaShell makes the scene objects, while the spawn points and play space are
 * worked out separately from the same constants, so a change of size reaches all of them. Visible
 * meshes and colliders are mostly separate: tiles and rim are combined meshes, and plain boxes do
 * the blocking. The floor's top lies at y = 0, the height the spawn points use.
 */
#include "shared/party/ArenaShell.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "party/PlayersSpawner.h"
#include "shared/party/MatchCamera.h"
#include "shared/party/MatchScaffold.h"
#include "shared/scenes/SceneKit.h"

using namespace engine;

namespace content::party {
namespace {

constexpr float kRimHeight = 0.7f;
constexpr float kRimThickness = 0.7f;
// Distance of each spawn point from the centre along x and z. It has to stay below
// ARENA_SHELL_HALF_SIZE for players to start inside the rim.
constexpr float kSpawnOffset = 2.4f;

using scenekit::Hex;

using scenekit::Visual;

// The render settings are global, so they replace whatever was set before and stay until something
// else changes them.
Camera* BuildLook() {
    RenderSettings::ambientSkyColor = Hex("#D3E0FA");
    RenderSettings::ambientGroundColor = Hex("#C4A882");
    RenderSettings::ambientIntensity = 0.38f;
    RenderSettings::fog = false;
    RenderSettings::shadowDistance = 40.0f;

    auto* camera = scenekit::MakeMainCamera(40.0f);
    camera->transform()->setPosition({0, 12.5f, -10.0f});
    // LookAt works from the current position, so it must come after setPosition.
    camera->transform()->LookAt(Vector3(0, 0, -0.4f));

    scenekit::MakeSun({55, -30, 0}, 0.95f, 0.4f);
    return camera;
}

void BuildFloor() {
    GameObject* arena = GameObject::Create("Arena");
    const int ground = LayerMask::NameToLayer("Ground");
    const float side = ARENA_SHELL_HALF_SIZE * 2.0f;

    Visual("Grass", arena->transform(), Mesh::Plane(120, 120), Hex("#86CC6C"), {0, -0.3f, 0}, false);
    // The slab is 0.6 high and centred at -0.3, which puts its top at y = 0 and the grass plane at
    // half its height, out of sight beneath it.
    GameObject* floor = Visual("Floor", arena->transform(), Mesh::RoundedBox({side + 1.6f, 0.6f, side + 1.6f}, 0.25f),
                               Hex("#C98F5E"), {0, -0.3f, 0}, false);
    // A checker of two pastel tiles, so movement reads on the floor.
    const int tiles = 7;
    // An odd count puts light tiles at all four corners and in the centre, giving 25 light and 24
    // dark.
    const float tile = side / tiles;
    std::vector<Mesh::Part> light, dark;
    auto tileMesh = Mesh::Box({tile, 0.02f, tile});
    for (int x = 0; x < tiles; ++x)
        for (int z = 0; z < tiles; ++z) {
            // The half-tile shift places tile centres, so the outer tiles end exactly at the
            // arena's edge. At 0.02 thick and centred at 0.01, they rest on the slab without
            // sharing its surface, which would flicker.
            const Vector3 pos(-ARENA_SHELL_HALF_SIZE + tile * (x + 0.5f), 0.01f, -ARENA_SHELL_HALF_SIZE + tile * (z + 0.5f));
            ((x + z) % 2 ? dark : light).push_back({tileMesh, Matrix4x4::TRS(pos, Quaternion::identity(), Vector3::one())});
        }
    // One combined mesh per colour means two renderers instead of 49. Such thin tiles have no
    // shadow worth casting.
    GameObject* tilesA = GameObject::Create("TilesLight", arena->transform());
    tilesA->AddComponent<MeshFilter>(Mesh::Combine(light, false));
    tilesA->AddComponent<MeshRenderer>(Material::Create(Hex("#F6E2B3")))->shadowCastingMode = ShadowCastingMode::Off;
    GameObject* tilesB = GameObject::Create("TilesDark", arena->transform());
    tilesB->AddComponent<MeshFilter>(Mesh::Combine(dark, false));
    tilesB->AddComponent<MeshRenderer>(Material::Create(Hex("#EBCB94")))->shadowCastingMode = ShadowCastingMode::Off;

    auto* floorBox = floor->AddComponent<BoxCollider>();
    // The box is 1 high and centred 0.2 below the slab's own centre, at y = -0.5, so its top meets
    // the slab's at 0. It reaches 10 units past the play area on each side, so there is still
    // ground beyond the rim.
    floorBox->setSize({side + 20.0f, 1, side + 20.0f});
    floorBox->setCenter({0, -0.2f, 0});
    floor->setLayer(ground);

    // The rim: four low rounded walls with a lighter cap, one box each to hit.
    GameObject* rim = GameObject::Create("Rim", arena->transform());
    rim->setLayer(ground);
    // Centre line of the walls, half a thickness outside the arena, so their inner faces stand
    // exactly at ARENA_SHELL_HALF_SIZE.
    const float outer = ARENA_SHELL_HALF_SIZE + kRimThickness * 0.5f;
    // The two walls along x are longer by a thickness at each end and fill the corners; the two
    // along z span just the inner side, so the boxes meet without overlapping.
    const struct {
        Vector3 pos;
        Vector3 size;
    } walls[] = {
        {{0, kRimHeight * 0.5f, outer}, {side + kRimThickness * 2, kRimHeight, kRimThickness}},
        {{0, kRimHeight * 0.5f, -outer}, {side + kRimThickness * 2, kRimHeight, kRimThickness}},
        {{outer, kRimHeight * 0.5f, 0}, {kRimThickness, kRimHeight, side}},
        {{-outer, kRimHeight * 0.5f, 0}, {kRimThickness, kRimHeight, side}},
    };
    std::vector<Mesh::Part> blocks, caps;
    for (int i = 0; i < 4; ++i) {
        const auto& w = walls[i];
        blocks.push_back({Mesh::RoundedBox(w.size, 0.15f), Matrix4x4::TRS(w.pos, Quaternion::identity(), Vector3::one())});
        // Each cap overhangs its wall by 0.05 on every side and is centred on the wall's top, so
        // it runs from 0.63 to 0.77. The colliders keep the plain wall size and ignore it.
        const Vector3 capSize(w.size.x + 0.1f, 0.14f, w.size.z + 0.1f);
        caps.push_back({Mesh::RoundedBox(capSize, 0.06f),
                        Matrix4x4::TRS(w.pos + Vector3(0, kRimHeight * 0.5f, 0), Quaternion::identity(), Vector3::one())});
        GameObject* seg = GameObject::Create("Wall" + std::to_string(i + 1), rim->transform());
        seg->setLayer(ground);
        seg->transform()->setPosition(w.pos);
        seg->AddComponent<BoxCollider>()->setSize(w.size);
    }
    // The parts already carry their wall positions in their matrices, so this object must stay at
    // the rim's origin or the visible walls would part from their colliders.
    GameObject* rimMesh = GameObject::Create("RimMesh", rim->transform());
    rimMesh->AddComponent<MeshFilter>(Mesh::Combine(blocks, false));
    rimMesh->AddComponent<MeshRenderer>(Material::Create(Hex("#7B61FF")));
    GameObject* capMesh = GameObject::Create("RimCap", rim->transform());
    capMesh->AddComponent<MeshFilter>(Mesh::Combine(caps, false));
    capMesh->AddComponent<MeshRenderer>(Material::Create(Hex("#A996FF")));
}

}  // namespace

Camera* BuildArenaShell() {
    Camera* camera = BuildLook();
    BuildFloor();
    return camera;
}

// The points go round the square starting with the two on the camera's side, so neighbouring
// entries stand 4.8 apart along one edge.
std::vector<Vector3> ArenaShellSpawnPoints() {
    return {{-kSpawnOffset, 0, -kSpawnOffset}, {kSpawnOffset, 0, -kSpawnOffset}, {kSpawnOffset, 0, kSpawnOffset},
            {-kSpawnOffset, 0, kSpawnOffset}};
}

// Joins two outlines: the floor, drawn in by 0.4 from the walls, and the rim's outer faces with
// its height. Taking both covers the walls as well as the ground players stand on.
std::vector<Vector3> ArenaShellPlaySpace() {
    const float h = ARENA_SHELL_HALF_SIZE - 0.4f, rim = ARENA_SHELL_HALF_SIZE + kRimThickness;
    std::vector<Vector3> points = BoxOutline({-h, 0, -h}, {h, 0, h});
    const auto wall = BoxOutline({-rim, 0, -rim}, {rim, 0, rim}, kRimHeight);
    points.insert(points.end(), wall.begin(), wall.end());
    return points;
}

PlayersSpawner* BuildArenaSpawner(Transform* parent) { return BuildPlayersSpawner(parent, ArenaShellSpawnPoints()); }

}  // namespace content::party
