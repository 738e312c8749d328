/*
 * Builds the shaft scene in code: BuildView makes the camera, light and backdrop, then BuildMatch
 * hangs the match objects on a scaffold and connects them. The empty pack object is the link
 * between them at run time, since the game moves it with the deepest figure and the walls and
 * traps use it as their target. Walls, traps and ground tiles are not placed here; they are handed
 * over as prefabs, and the components that receive them make and place the copies. Traps carry
 * both their colliders and the open spots that the autoplay brain steers for.
 */
#include "minigames/freefall/FreeFallScene.h"

#include <string>
#include <vector>

#include "shared/party/BodyTemplate.h"
#include "shared/party/MatchScaffold.h"
#include "shared/scenes/SceneKit.h"
#include "engine/core/GameObject.h"
#include "minigames/MiniGameModule.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "minigames/freefall/FreeFallMiniGame.h"
#include "minigames/freefall/ShaftKit.h"

using namespace engine;
using scenekit::Hex;
using scenekit::Visual;

namespace MiniGame::FreeFall {
namespace {

constexpr float kWallThickness = 1.0f;
constexpr float kTrapThickness = 0.6f;

// Four walls round a square shaft. With w = 6 and a thickness of 1, the x walls stand at 6.5 and
// -6.5 and are 14 long, while the z walls are 12 long, so the corners are filled without overlap.
GameObject* BuildFloor(Transform* parent) {
    GameObject* go = GameObject::Create("Floor", parent);
    auto* floor = go->AddComponent<FloorItem>();
    const float w = SHAFT_HALF_WIDTH;
    const struct {
        Vector3 pos, scale;
    } walls[4] = {
        {{w + kWallThickness * 0.5f, 0, 0}, {kWallThickness, 1, w * 2 + kWallThickness * 2}},
        {{-w - kWallThickness * 0.5f, 0, 0}, {kWallThickness, 1, w * 2 + kWallThickness * 2}},
        {{0, 0, w + kWallThickness * 0.5f}, {w * 2, 1, kWallThickness}},
        {{0, 0, -w - kWallThickness * 0.5f}, {w * 2, 1, kWallThickness}},
    };
    // A unit box sized by scale alone, so that FloorItem::Init can later stretch a wall by setting
    // scale.y.
    auto box = Mesh::Box(Vector3::one());
    const int ground = LayerMask::NameToLayer("Ground");
    for (int i = 0; i < 4; ++i) {
        GameObject* wall = Visual(("Wall" + std::to_string(i + 1)).c_str(), go->transform(), box, Hex("#7B61FF"), walls[i].pos, false);
        wall->transform()->setLocalScale(walls[i].scale);
        wall->setLayer(ground);
        wall->AddComponent<BoxCollider>();
        floor->_walls.push_back(wall->GetComponent<MeshRenderer>());
    }
    return go;
}

// A piece of a trap: a hazard-coloured slab tagged "Trap" from (x0, z0) to (x1, z1).
void Slab(Transform* parent, float x0, float z0, float x1, float z1, Color color) {
    // From x -6 to 0.5 gives a slab 6.5 wide centred at -2.75. The first corner must hold the
    // smaller coordinates, or the sizes turn negative.
    GameObject* go = Visual("Slab", parent, Mesh::RoundedBox({x1 - x0, kTrapThickness, z1 - z0}, 0.12f), color,
                            {(x0 + x1) * 0.5f, 0, (z0 + z1) * 0.5f}, true);
    // PlayerItem breaks only on objects with this tag; without it the slab would be a plain
    // obstacle.
    go->setTag("Trap");
    go->setLayer(LayerMask::NameToLayer("Ground"));
    go->AddComponent<BoxCollider>()->setSize({x1 - x0, kTrapThickness, z1 - z0});
}

// Kinds 0 to 3 give Trap1 to Trap4, and other values fall into the last shape. Spots are (x, z) in
// the trap's own space and must match the gaps between the slabs, because the brain takes its
// goals from them without looking at the colliders.
GameObject* BuildTrap(Transform* parent, int kind) {
    const float w = SHAFT_HALF_WIDTH;
    GameObject* go = GameObject::Create("Trap" + std::to_string(kind + 1), parent);
    auto* trap = go->AddComponent<TrapItem>();
    const Color red = Hex("#FF5A4E"), orange = Hex("#FF8A3D"), yellow = Hex("#FFC43D");
    switch (kind) {
        case 0:  // half the shaft shut
            Slab(go->transform(), -w, -w, 0.5f, w, red);
            // The gap runs from x 0.5 to 6, so its middle is 3.25; the three spots are spread
            // along z so that a near one can be picked.
            trap->_openSpots = {{3.3f, -3.0f}, {3.3f, 0.0f}, {3.3f, 3.0f}};
            break;
        case 1:  // a cross of beams, four open quarters
            Slab(go->transform(), -w, -1.0f, w, 1.0f, orange);
            // The second beam is split in two round the first, so no slabs overlap at the
            // crossing. Each open quarter runs from 1 to 6, with its middle at 3.5.
            Slab(go->transform(), -1.0f, -w, 1.0f, -1.0f, orange);
            Slab(go->transform(), -1.0f, 1.0f, 1.0f, w, orange);
            trap->_openSpots = {{3.5f, 3.5f}, {-3.5f, 3.5f}, {3.5f, -3.5f}, {-3.5f, -3.5f}};
            break;
        case 2:  // a frame round a hole in the middle
            Slab(go->transform(), -w, -w, w, -2.5f, yellow);
            Slab(go->transform(), -w, 2.5f, w, w, yellow);
            Slab(go->transform(), -w, -2.5f, -2.5f, 2.5f, yellow);
            Slab(go->transform(), 2.5f, -2.5f, w, 2.5f, yellow);
            trap->_openSpots = {{0.0f, 0.0f}};
            break;
        default:  // three quarters shut, one corner open
            Slab(go->transform(), -w, -w, w, 0.0f, red);
            Slab(go->transform(), -w, 0.0f, 0.0f, w, red);
            trap->_openSpots = {{3.0f, 3.0f}};
            break;
    }
    return go;
}

GameObject* BuildGroundTile(Transform* parent) {
    GameObject* go = Visual("GroundTile", parent, Mesh::Box({1, 0.3f, 1}), Hex("#5B3F9E"), Vector3::zero(), false);
    return go;
}

CameraItem* BuildView() {
    RenderSettings::ambientSkyColor = Hex("#E8E4FF");
    RenderSettings::ambientGroundColor = Hex("#8C7BD6");
    RenderSettings::ambientIntensity = 0.5f;
    RenderSettings::fog = false;
    RenderSettings::shadowDistance = 40.0f;

    auto* camera = scenekit::MakeMainCamera(62.0f, Hex("#2B2A5C"));
    GameObject* cam = camera->gameObject();
    // Fifteen units above the seats, which stand at height 0; CameraItem measures this distance
    // once and keeps it during the fall.
    camera->transform()->setPosition({0, 15.0f, 0});
    camera->transform()->setRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    // Must reach past the backdrop, 380 units ahead of the camera.
    camera->farClipPlane = 400.0f;
    auto* follow = cam->AddComponent<CameraItem>();

    // The backdrop at the far end of the shaft, moving with the camera.
    auto* background = cam->AddComponent<BackgroundItem>();
    GameObject* bg = Visual("BackdropBg", cam->transform(), Mesh::Quad(60, 60), Hex("#2B2A5C"), {0, 0, 380}, false);
    GameObject* glow = Visual("BackdropGlow", cam->transform(), Mesh::Quad(14, 14), Hex("#5B3F9E"), {0, 0, 379}, false);
    background->_meshBg = bg->GetComponent<MeshRenderer>();
    background->_meshGradient = glow->GetComponent<MeshRenderer>();
    background->_data = {{Hex("#2B2A5C"), Hex("#5B3F9E")}, {Hex("#1E3A5C"), Hex("#3FA2FF")}, {Hex("#3A1E4C"), Hex("#FF5A4E")}};

    scenekit::MakeSun({75, -20, 0}, 0.9f, 0.35f);
    return follow;
}

void BuildMatch(CameraItem* camera) {
    // Seats by their corners as the camera sees them: near left, near right, far right, far left.
    // The camera follows the fall straight down: the shaft's width at the figures' depth is what
    // must fit, and it stays the same all the way down.
    const float w = SHAFT_HALF_WIDTH;
    GameObject* root = content::party::BuildMatchScaffold(
                           "FreeFallMiniGame", {{-2.5f, 0, -3.2f}, {2.5f, 0, -3.2f}, {2.5f, 0, 1.4f}, {-2.5f, 0, 1.4f}},
                           {.camera = camera->GetComponent<Camera>(),
                            .playSpace = content::party::BoxOutline({-w, 0, -w}, {w, 0, w}),
                            .mode = content::party::FrameMode::Zoom})
                           .root;
    GameObject* pack = GameObject::Create("Pack", root->transform());

    GameObject* floorsGo = GameObject::Create("Floors", root->transform());
    auto* floors = floorsGo->AddComponent<FloorsItem>();
    floors->_floorItemPrefab = FloorTemplate();
    floors->_themeColors = {Hex("#7B61FF"), Hex("#5B8CFF"), Hex("#B061FF"), Hex("#3FB6C9")};
    floors->_camera = camera->transform();
    floors->_target = pack->transform();
    GameObject* groundGo = GameObject::Create("Ground", floorsGo->transform());
    // FloorsItem moves this down to the end of the last wall segment as the shaft grows.
    floors->_ground = groundGo->transform();
    GameObject* strip = GameObject::Create("GroundStrip", groundGo->transform());
    // Lines of tiles are added along +x from the strip's origin, so it begins 50 units to one side
    // of the shaft's middle.
    strip->transform()->setLocalPosition({-50.0f, -0.3f, 0.0f});
    strip->AddComponent<org::quorvel::lumo::views::game::GroundItem>()->_groundTilePrefab = GroundTileTemplate();

    GameObject* trapsGo = GameObject::Create("Traps", root->transform());
    auto* traps = trapsGo->AddComponent<TrapsItem>();
    traps->_trapsPrefabs = TrapTemplates();
    traps->_target = pack->transform();

    auto* game = root->AddComponent<FreeFallMiniGame>();
    game->_camera = camera;
    game->_floors = floors;
    game->_traps = traps;
    game->_pack = pack->transform();
    // Keeps a figure's centre half a unit inside the walls: 6 - 0.5 = 5.5.
    game->_shaftHalfWidth = SHAFT_HALF_WIDTH - 0.5f;
    game->_playerAnimator = content::party::FigureAnimatorController();
}

}  // namespace

// Built at the first call and shared from then on, so the returned reference stays valid for the
// whole run.
const Prefab& FloorTemplate() {
    static const Prefab prefab("Floor", [](Transform* parent) { return BuildFloor(parent); });
    return prefab;
}

const std::vector<Prefab>& TrapTemplates() {
    static const std::vector<Prefab> prefabs = {
        Prefab("Trap1", [](Transform* p) { return BuildTrap(p, 0); }),
        Prefab("Trap2", [](Transform* p) { return BuildTrap(p, 1); }),
        Prefab("Trap3", [](Transform* p) { return BuildTrap(p, 2); }),
        Prefab("Trap4", [](Transform* p) { return BuildTrap(p, 3); }),
    };
    return prefabs;
}

const Prefab& GroundTileTemplate() {
    static const Prefab prefab("GroundTile", [](Transform* parent) { return BuildGroundTile(parent); });
    return prefab;
}

}  // namespace MiniGame::FreeFall

void BuildFreeFallScene(Scene&) {
    using namespace MiniGame::FreeFall;
    // The view comes first because BuildMatch needs its camera for the scaffold, the floors and
    // the game.
    CameraItem* camera = BuildView();
    BuildMatch(camera);
}

// The game overrides CreateAutoplayBrain itself: its brains need the game's own pieces.
MiniGameModule FreeFallModule() {
    return {.name = "FreeFall",
            .buildScene = &BuildFreeFallScene,
            .controlType = UserControlType::JOYSTICK,
            .spawnPoints = 4,
            .autoplayBrain = {}};
}
