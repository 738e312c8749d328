/*
 * Builds the dodge scene in code: the look and camera, the arena, then the match scaffold with its
 * seats, the game and the bar. The camera is made first because the scaffold takes it.
 * PLATFORM_RADIUS and SPAWN_RADIUS tie the platform, floor rings, arm length and seats together,
 * so a change of size belongs in those constants rather than in one builder.
 */
#include "minigames/dodge/DodgeScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "shared/party/MatchScaffold.h"
#include "shared/party/BodyTemplate.h"
#include "shared/party/SeatControls.h"
#include "shared/scenes/SceneKit.h"
#include "engine/core/GameObject.h"
#include "minigames/MiniGameModule.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "framework/scenes/SceneParams.h"
#include "minigames/dodge/DodgeBar.h"
#include "minigames/dodge/DodgeMiniGame.h"
#include "party/PlayersSpawner.h"

using namespace engine;
using scenekit::Hex;
using scenekit::Visual;

namespace MiniGame::Dodge {
namespace {

Camera* BuildLook() {
    RenderSettings::ambientSkyColor = Hex("#D3E0FA");
    RenderSettings::ambientGroundColor = Hex("#B59A7A");
    RenderSettings::ambientIntensity = 0.42f;
    RenderSettings::fog = false;
    RenderSettings::shadowDistance = 40.0f;

    auto* camera = scenekit::MakeMainCamera(42.0f);
    camera->transform()->setPosition({0, 13.0f, -10.5f});
    // Aims half a unit nearer than the pivot, which moves the arena slightly up the picture.
    camera->transform()->LookAt(Vector3(0, 0, -0.5f));

    scenekit::MakeSun({58, -30, 0}, 1.0f, 0.45f);
    return camera;
}

void BuildArena() {
    GameObject* arena = GameObject::Create("Arena");
    Visual("Grass", arena->transform(), Mesh::Plane(120, 120), Hex("#86CC6C"), {0, -0.6f, 0}, false);
    // 0.9 tall and centred at -0.45, so the upper face lies at y 0, the height the seats use, with
    // the grass 0.6 below.
    GameObject* base = Visual("Platform", arena->transform(), Mesh::Cylinder(PLATFORM_RADIUS + 0.4f, 0.9f, 64), Hex("#7B61FF"),
                              {0, -0.45f, 0}, false);
    Visual("Top", base->transform(), Mesh::Cylinder(PLATFORM_RADIUS, 0.02f, 64), Hex("#F6E2B3"), {0, 0.45f, 0}, false);
    // Rings on the floor where the figures stand, so the bar's path reads.
    Visual("Path", arena->transform(), Mesh::Cylinder(SPAWN_RADIUS + 0.7f, 0.01f, 64), Hex("#EBCB94"), {0, 0.012f, 0}, false);
    // A smaller disc in the platform's own colour, laid slightly higher to hide the middle of
    // Path; what stays visible is a ring from 2.7 to 4.1 around the spawn radius of 3.4. At equal
    // heights the two would flicker.
    Visual("PathInner", arena->transform(), Mesh::Cylinder(SPAWN_RADIUS - 0.7f, 0.012f, 64), Hex("#F6E2B3"), {0, 0.014f, 0}, false);
    auto* box = base->AddComponent<BoxCollider>();
    // The box's top comes out at -0.45 - 0.05 + 0.5 = 0, level with the platform. At 40 by 40 it
    // runs far past the visible disc, so a figure knocked over the edge still finds floor at that
    // height.
    box->setSize({40, 1, 40});
    box->setCenter({0, -0.05f, 0});
    base->setLayer(LayerMask::NameToLayer("Ground"));
}

DodgeBar* BuildBar(Transform* parent) {
    GameObject* go = GameObject::Create("Bar", parent);
    auto* bar = go->AddComponent<DodgeBar>();
    // Replaces the default length with 5.8 - 0.3 = 5.5, short of the platform's edge. It has to be
    // set before the bands, which are cut from it, and Touches uses the same value, so the drawn
    // arm and the tested arm agree.
    bar->_length = PLATFORM_RADIUS - 0.3f;
    // The arm: red and white bands along a thick rod, from the hub out, with a knob at its end.
    std::vector<Mesh::Part> red, white;
    const int bands = 8;
    const float band = bar->_length / bands;
    auto piece = Mesh::Cylinder(bar->_radius, band, 16);
    for (int i = 0; i < bands; ++i) {
        const float x = band * (i + 0.5f);
        // The cylinder stands along y; 90 degrees about z lays it along local x, the direction
        // Touches takes as the arm. With bands 0.6875 long the first centre is at 0.34.
        const Matrix4x4 m = Matrix4x4::TRS({x, bar->_height, 0}, Quaternion::Euler(0, 0, 90), Vector3::one());
        ((i % 2) ? white : red).push_back({piece, m});
    }
    GameObject* r = GameObject::Create("ArmRed", go->transform());
    // Bands of one colour are merged into one mesh, so the arm needs two renderers instead of
    // eight.
    r->AddComponent<MeshFilter>(Mesh::Combine(red, false));
    r->AddComponent<MeshRenderer>(Material::Create(Hex("#FF5A4E")));
    GameObject* w = GameObject::Create("ArmWhite", go->transform());
    w->AddComponent<MeshFilter>(Mesh::Combine(white, false));
    w->AddComponent<MeshRenderer>(Material::Create(Hex("#FFFFFF")));
    Visual("Knob", go->transform(), Mesh::Sphere(bar->_radius * 1.6f, 16, 10), Hex("#FF5A4E"), {bar->_length, bar->_height, 0}, true);
    Visual("Hub", go->transform(), Mesh::Cylinder(0.55f, 0.9f, 32), Hex("#FF8A3D"), {0, 0.45f, 0}, true);
    Visual("HubCap", go->transform(), Mesh::Sphere(0.45f, 20, 12), Hex("#FFC43D"), {0, 0.95f, 0}, true);
    return bar;
}

void BuildMatch(Camera* camera) {
    // Seats by their corners (near left, near right, far right, far left), all as far from the middle.
    std::vector<Vector3> points;
    for (const float degrees : {225.0f, 315.0f, 45.0f, 135.0f}) {
        const float a = degrees * Mathf::Deg2Rad;
        // 225 degrees gives about (-2.4, 0, -2.4), near left as the camera sees it. Seats are a
        // quarter turn apart.
        points.push_back({std::cos(a) * SPAWN_RADIUS, 0, std::sin(a) * SPAWN_RADIUS});
    }
    GameObject* root = content::party::BuildMatchScaffold("DodgeMiniGame", points, {.camera = camera, .playSpace = content::party::DiscOutline(Vector3::zero(), PLATFORM_RADIUS)}).root;
    auto* game = root->AddComponent<DodgeMiniGame>();
    // The game drives and tests the bar through this pointer; left null, StartGame logs an error
    // and nobody can be hit.
    game->_bar = BuildBar(root->transform());
    game->_playerAnimator = content::party::FigureAnimatorController();
}

}  // namespace
}  // namespace MiniGame::Dodge

void BuildDodgeScene(Scene&) {
    Camera* camera = MiniGame::Dodge::BuildLook();
    MiniGame::Dodge::BuildArena();
    MiniGame::Dodge::BuildMatch(camera);
}

// The game overrides CreateAutoplayBrain itself: its brains need the game's own pieces.
MiniGameModule DodgeModule() {
    // spawnPoints has to match the number of seats laid out in BuildMatch.
    return {.name = "Dodge",
            .buildScene = &BuildDodgeScene,
            .controlType = UserControlType::TAP_BUTTON,
            .spawnPoints = 4,
            .autoplayBrain = {}};
}
