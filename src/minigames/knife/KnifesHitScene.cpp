/*
 * Builds the knife-throwing scene in code: view and light, the sand arena, the target at the
 * origin and the match object with its rules. What is drawn and what collides are mostly separate
 * objects in the arena. The camera made by BuildView is passed on to BuildMatch, so the view has
 * to come first. KnifesHitModule offers the builder together with its control type and spawn point
 * count.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "minigames/knife/KnifesHitContent.h"
#include "shared/party/BodyTemplate.h"
#include "shared/party/MatchScaffold.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "minigames/MiniGameModule.h"
#include "minigames/knife/KnifesHitMiniGame.h"
#include "shared/scenes/SceneKit.h"

using namespace engine;

namespace {

using scenekit::Hex;

// Only draws: it adds no collider, so the floor and pedestal made with it stop nothing by
// themselves.
GameObject* Disc(const char* name, Transform* parent, float radius, float height, float y, Color color,
                 int segments = 48) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->setLocalPosition({0, y, 0});
    go->AddComponent<MeshFilter>(Mesh::Cylinder(radius, height, segments));
    go->AddComponent<MeshRenderer>(Material::Create(color));
    return go;
}

// Sand floor inside a low darker rim; the ground that knocked-off knives land on, the rim keeps
// them in.
void BuildArena() {
    GameObject* arena = GameObject::Create("Arena");
    constexpr float kFloorRadius = 14.8f, kRimRadius = 15.8f, kRimTop = 0.8f;
    GameObject* rim = GameObject::Create("Rim", arena->transform());
    rim->AddComponent<MeshFilter>(content::knife::RingMesh(kFloorRadius, kRimRadius, -0.6f, kRimTop, 64));
    rim->AddComponent<MeshRenderer>(Material::Create(Hex("#CFA872")));
    // The floor reaches 0.1 under the rim's inner wall, so no gap shows between them.
    Disc("Floor", arena->transform(), kFloorRadius + 0.1f, 0.6f, -0.28f, Hex("#F1DDB4"), 64);
    // The rim collides as a circle of 32 boxes, one every 11.25 degrees; part 8, for example,
    // stands at 90 degrees.
    constexpr int kRimParts = 32;
    for (int i = 0; i < kRimParts; ++i) {
        const float a = 360.0f * static_cast<float>(i) / kRimParts;
        GameObject* part = GameObject::Create("RimWall", arena->transform());
        part->setLayer(LayerMask::NameToLayer("Ground"));
        part->transform()->setLocalEulerAngles({0, a, 0});
        // The box centre lies 15.3 from the middle; with a depth of 1 it spans 14.8 to 15.8, the
        // same as the drawn ring, and its height runs from 0 to 0.8.
        part->transform()->setLocalPosition(Quaternion::Euler(0, a, 0) * Vector3(0, kRimTop * 0.5f, kFloorRadius + 0.5f));
        // The width is the part's share of the circumference, about 2.9, plus 0.2 so that
        // neighbouring boxes overlap on the inner side.
        part->AddComponent<BoxCollider>()->setSize({2.0f * 3.1416f * kFloorRadius / kRimParts + 0.2f, kRimTop, 1.0f});
    }
    Disc("Pedestal", arena->transform(), content::knife::TARGET_RADIUS + 0.5f, 0.3f, 0.15f, Hex("#5B3F9E"));

    GameObject* ground = GameObject::Create("Ground", arena->transform());
    ground->setLayer(LayerMask::NameToLayer("Ground"));
    auto* box = ground->AddComponent<BoxCollider>();
    box->setSize({40, 1, 40});
    // Moved down by half its height, which puts the top at y = 0. It reaches 20 to each side, past
    // the rim's outer radius of 15.8.
    box->setCenter({0, -0.5f, 0});
}

Camera* BuildView() {
    RenderSettings::ambientSkyColor = Hex("#D8DEF5");
    RenderSettings::ambientGroundColor = Hex("#B8A27E");
    RenderSettings::ambientIntensity = 0.45f;
    RenderSettings::shadowDistance = 60.0f;

    auto* cam = scenekit::MakeMainCamera(40.0f, Hex("#6FC3C0"));
    cam->transform()->setPosition({0, 26.0f, -18.5f});
    // From this position the camera looks down at about 55 degrees.
    cam->transform()->LookAt(Vector3(0, 0.6f, -0.9f));

    scenekit::MakeSun({55, -35, 0}, 1.0f, 0.45f, engine::Color::white());
    return cam;
}

void BuildMatch(Camera* camera) {
    std::vector<Vector3> points;
    // The order matters: point i belongs to seat i. The count has to agree with spawnPoints in
    // KnifesHitModule.
    for (int i = 0; i < 4; ++i) points.push_back(content::knife::SpawnPoint(i));
    GameObject* root = content::party::BuildMatchScaffold("KnifesHit", points, {.camera = camera, .playSpace = content::party::DiscOutline(Vector3::zero(), content::knife::TARGET_RADIUS)})
            .root;
    auto* game = root->AddComponent<MiniGame::KnifesHit::KnifesHitMiniGame>();
    // Must be set before InitPlayer runs, or the players get no knife in the hand.
    game->_knifePrefab = content::knife::KnifeTemplate();
    game->_playerAnimator = content::party::FigureAnimatorController();
}

}  // namespace

void BuildKnifesHitScene(Scene&) {
    Camera* camera = BuildView();
    BuildArena();
    content::knife::TargetTemplate().Instantiate(Vector3::zero(), Quaternion::identity());
    BuildMatch(camera);
}

MiniGameModule KnifesHitModule() {
    return {.name = "KnifesHit",
            .buildScene = &BuildKnifesHitScene,
            .controlType = UserControlType::TAP_BUTTON,
            .spawnPoints = 4,
            .autoplayBrain = {}};
}
