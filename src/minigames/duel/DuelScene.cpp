/*
 * Assembles the duel's scene in code and returns the module record that points to its builder.
 * BuildDuelScene sets up light and camera, then the pool, then the match; the camera is passed on
 * to the match scaffold, whose root receives the game and the ring. RING_RADIUS sizes the water,
 * the ring, its collider and the play space together, so they stay matched when it changes.
 */
#include "minigames/duel/DuelScene.h"

#include <cmath>
#include <vector>
#include <string>

#include "shared/party/MatchScaffold.h"
#include "shared/party/BodyTemplate.h"
#include "shared/party/SeatControls.h"
#include "shared/scenes/SceneKit.h"
#include "engine/core/GameObject.h"
#include "minigames/MiniGameModule.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "framework/scenes/SceneParams.h"
#include "minigames/duel/DuelMiniGame.h"
#include "minigames/duel/DuelRing.h"
#include "party/PlayersSpawner.h"

using namespace engine;
using scenekit::Hex;
using scenekit::Visual;

namespace MiniGame::Duel {
namespace {

Camera* BuildLook() {
    RenderSettings::ambientSkyColor = Hex("#D3E0FA");
    RenderSettings::ambientGroundColor = Hex("#7FB7C9");
    RenderSettings::ambientIntensity = 0.42f;
    RenderSettings::fog = false;
    RenderSettings::shadowDistance = 45.0f;

    auto* camera = scenekit::MakeMainCamera(42.0f);
    // The camera stands on the negative z side and looks down at about 52 degrees (13.5 down over
    // 10.4 along), so up on the screen is positive z, which DuelBrain relies on for the stick.
    camera->transform()->setPosition({0, 13.5f, -11.0f});
    camera->transform()->LookAt(Vector3(0, 0, -0.6f));

    scenekit::MakeSun({58, -30, 0}, 1.0f, 0.45f);
    return camera;
}

// The pool the ring stands in, its far bank, and a floor deep below that catches the fallen.
void BuildPool() {
    GameObject* pool = GameObject::Create("Pool");
    // The three surfaces lie at slightly different heights, since surfaces sharing one plane would
    // flicker.
    Visual("Bank", pool->transform(), Mesh::Plane(140, 140), Hex("#86CC6C"), {0, -0.2f, 0}, false);
    Visual("Water", pool->transform(), Mesh::Cylinder(RING_RADIUS + 5.5f, 0.02f, 64), Hex("#4FB6E8"), {0, -0.15f, 0}, false);
    Visual("Shallows", pool->transform(), Mesh::Cylinder(RING_RADIUS + 4.8f, 0.02f, 64), Hex("#3FA2E0"), {0, -0.13f, 0}, false);
    GameObject* deep = GameObject::Create("Deep", pool->transform());
    // The box is 1 high, so its top lies at -5.5, far below the -0.5 at which DuelMiniGame takes a
    // figure out: the fallen are finished before they land.
    deep->transform()->setPosition({0, -6.0f, 0});
    deep->setLayer(LayerMask::NameToLayer("Ground"));
    deep->AddComponent<BoxCollider>()->setSize({80, 1, 80});
}

DuelRing* BuildRing(Transform* parent) {
    GameObject* go = GameObject::Create("Ring", parent);
    auto* ring = go->AddComponent<DuelRing>();
    ring->_startRadius = RING_RADIUS;
    // The drawn ring scales with the radius: a pillar with a sand top and a painted rim band.
    GameObject* visual = GameObject::Create("RingVisual", go->transform());
    // The radii are shares of the ring's radius, because DuelRing scales the parent in x and z:
    // the top's 0.9 becomes 5.4 at radius 6. Heights aren't scaled, and each disc sits a little
    // higher than the one before, so the inner ones stay visible.
    Visual("Pillar", visual->transform(), Mesh::Cylinder(1.0f, 1.6f, 64), Hex("#7B61FF"), {0, -0.8f, 0}, false);
    Visual("Band", visual->transform(), Mesh::Cylinder(0.97f, 0.03f, 64), Hex("#FF8A3D"), {0, 0.005f, 0}, false);
    Visual("Top", visual->transform(), Mesh::Cylinder(0.9f, 0.04f, 64), Hex("#F6E2B3"), {0, 0.01f, 0}, false);
    Visual("Mark", visual->transform(), Mesh::Cylinder(0.12f, 0.05f, 48), Hex("#EBCB94"), {0, 0.012f, 0}, false);
    // DuelRing rescales this only once it is running; until then the ring is drawn at the size
    // given here.
    visual->transform()->setLocalScale({RING_RADIUS, 1.0f, RING_RADIUS});
    ring->_visual = visual->transform();

    GameObject* floor = GameObject::Create("Floor", go->transform());
    floor->setLayer(LayerMask::NameToLayer("Ground"));
    auto* box = floor->AddComponent<BoxCollider>();
    box->setSize({RING_RADIUS * 2, 1.0f, RING_RADIUS * 2});
    // Half the height down, so that the walking surface is at the ring's own y = 0. DuelRing later
    // changes only the box's x and z size, which keeps this true.
    box->setCenter({0, -0.5f, 0});
    ring->_floor = box;
    return ring;
}

void BuildMatch(Camera* camera) {
    // Seats by their corners (near left, near right, far right, far left), all as far from the middle.
    std::vector<Vector3> points;
    // The angles run from x toward z: 225 degrees makes both cosine and sine about -0.71, which is
    // near left as the camera sees it.
    for (const float degrees : {225.0f, 315.0f, 45.0f, 135.0f}) {
        const float a = degrees * Mathf::Deg2Rad;
        points.push_back({std::cos(a) * SPAWN_RADIUS, 0, std::sin(a) * SPAWN_RADIUS});
    }
    GameObject* root = content::party::BuildMatchScaffold("DuelMiniGame", points, {.camera = camera, .playSpace = content::party::DiscOutline(Vector3::zero(), RING_RADIUS)}).root;
    auto* game = root->AddComponent<DuelMiniGame>();
    // Without a ring the game's FixedUpdate returns before its test for figures outside, and
    // nobody could be knocked out.
    game->_ring = BuildRing(root->transform());
    game->_playerAnimator = content::party::FigureAnimatorController();
}

}  // namespace
}  // namespace MiniGame::Duel

void BuildDuelScene(Scene&) {
    Camera* camera = MiniGame::Duel::BuildLook();
    MiniGame::Duel::BuildPool();
    MiniGame::Duel::BuildMatch(camera);
}

// The game overrides CreateAutoplayBrain itself: its brains need the game's own pieces.
MiniGameModule DuelModule() {
    // The spawn point count must agree with the number of corners listed in BuildMatch.
    return {.name = "Duel",
            .buildScene = &BuildDuelScene,
            .controlType = UserControlType::JOYSTICK,
            .spawnPoints = 4,
            .autoplayBrain = {}};
}
