// The cannons arena: a round sand floor with a low rim wall, a target painted at the centre, the
// cannons' ring at radius 10, four spawn points around the centre and the seats' blocks.
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "minigames/cannons/CannonsContent.h"
#include "shared/party/MatchScaffold.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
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
#include "minigames/MiniGameModule.h"
#include "minigames/cannons/CannonsMiniGame.h"
#include "minigames/cannons/CannonsSpawner.h"
#include "shared/scenes/SceneKit.h"

using namespace engine;

namespace {

constexpr float kFloorRadius = 13.0f;
constexpr float kWallRadius = 12.6f;  // inner face a little inside the floor's edge
constexpr int kWallSegments = 32;
constexpr int kWallArcs = 8;
static_assert(kWallSegments % kWallArcs == 0);
constexpr float kWallHeight = 1.0f;
constexpr float kWallThickness = 0.8f;
constexpr float kCannonRadius = 10.0f;
constexpr float kSpawnOffset = 3.0f;

using scenekit::Hex;

using scenekit::Visual;

Camera* BuildLook() {
    RenderSettings::ambientSkyColor = Hex("#C9D8F5");
    RenderSettings::ambientGroundColor = Hex("#B59A7A");
    RenderSettings::ambientIntensity = 0.45f;
    RenderSettings::fog = false;
    RenderSettings::shadowDistance = 45.0f;

    auto* camera = scenekit::MakeMainCamera(47.0f);
    // South of the arena looking north, so the stick's up walks away from the near seats.
    camera->transform()->setPosition({0, 20.5f, -17.0f});
    camera->transform()->LookAt(Vector3(0, 0, -1.6f));

    scenekit::MakeSun({58, -35, 0}, 1.05f, 0.45f);
    return camera;
}

void BuildArena() {
    GameObject* arena = GameObject::Create("Arena");
    const int ground = LayerMask::NameToLayer("Ground");

    // The grass around the arena and the arena's floor. Each flat layer leaves open what the
    // next one up covers (with a little overlap under its edge), so no pixel is shaded twice.
    constexpr float kUnder = 0.05f;
    Visual("Grass", arena->transform(), Mesh::PlaneWithHole(120, 120, kFloorRadius + 0.6f - kUnder), Hex("#7CC46A"),
           {0, -0.3f, 0}, false);
    GameObject* floor = Visual("Floor", arena->transform(), Mesh::Cylinder(kFloorRadius + 0.6f, 0.6f, 64, kFloorRadius - kUnder),
                               Hex("#C98F5E"), {0, -0.3f, 0}, false);
    // Painted target at the centre, where every ball passes.
    const struct { float r; const char* c; } rings[] = {
        {kCannonRadius + 0.9f, "#E2B06E"}, {kCannonRadius - 0.9f, "#F0C987"}, {3.6f, "#FF8A6E"},
        {2.7f, "#FFF1D6"},                 {1.8f, "#FF8A6E"},                 {0.9f, "#FFF1D6"},
    };
    Visual("Sand", floor->transform(), Mesh::Cylinder(kFloorRadius, 0.02f, 64, rings[0].r - kUnder), Hex("#F0C987"),
           {0, 0.3f, 0}, false);
    float y = 0.012f;
    for (std::size_t i = 0; i < std::size(rings); ++i) {
        const float hole = i + 1 < std::size(rings) ? rings[i + 1].r - kUnder : 0.0f;
        Visual("Ring", arena->transform(), Mesh::Cylinder(rings[i].r, 0.004f, 64, hole), Hex(rings[i].c), {0, y, 0}, false);
        y += 0.004f;
    }
    auto* floorBox = floor->AddComponent<BoxCollider>();
    floorBox->setSize({40, 1, 40});
    floorBox->setCenter({0, -0.2f, 0});
    floor->setLayer(ground);

    // Low rim wall: short rounded blocks around the circle, one mesh to draw, one box each to hit.
    // Their edges are a few pixels round on screen: two segments a quarter circle (one for the
    // thin cap) look the same as more, and every small triangle costs the software renderer
    // nearly as much as a large one.
    GameObject* wall = GameObject::Create("Wall", arena->transform());
    wall->setLayer(ground);
    const float step = 360.0f / kWallSegments;
    const float length = 2.0f * (kWallRadius + kWallThickness * 0.5f) * std::tan(step * 0.5f * Mathf::Deg2Rad) + 0.05f;
    auto block = Mesh::RoundedBox({length, kWallHeight, kWallThickness}, 0.18f, 2);
    auto cap = Mesh::RoundedBox({length * 0.98f, 0.16f, kWallThickness + 0.12f}, 0.07f, 1);
    std::vector<Mesh::Part> blocks, caps;
    for (int i = 0; i < kWallSegments; ++i) {
        const float a = step * static_cast<float>(i);
        const float rad = a * Mathf::Deg2Rad;
        const float rc = kWallRadius + kWallThickness * 0.5f;
        const Vector3 pos(std::cos(rad) * rc, kWallHeight * 0.5f, std::sin(rad) * rc);
        // Faces the centre: the block's long side runs along the circle.
        const Quaternion rot = Quaternion::Euler(0, 90.0f - a, 0);
        blocks.push_back({block, Matrix4x4::TRS(pos, rot, Vector3::one())});
        caps.push_back({cap, Matrix4x4::TRS(pos + Vector3(0, kWallHeight * 0.5f, 0), rot, Vector3::one())});
        GameObject* seg = GameObject::Create("Segment" + std::to_string(i), wall->transform());
        seg->setLayer(ground);
        seg->transform()->setPosition(pos);
        seg->transform()->setRotation(rot);
        seg->AddComponent<BoxCollider>()->setSize({length, kWallHeight, kWallThickness});
    }
    // In arcs, so that what is drawn again under a moving shadow is the arc beside it, not the
    // whole rim.
    for (int arc = 0; arc < kWallArcs; ++arc) {
        const auto part = [&](const std::vector<Mesh::Part>& all) {
            const int per = kWallSegments / kWallArcs;
            return std::vector<Mesh::Part>(all.begin() + arc * per, all.begin() + (arc + 1) * per);
        };
        GameObject* wallMesh = GameObject::Create("WallMesh", wall->transform());
        wallMesh->AddComponent<MeshFilter>(Mesh::Combine(part(blocks), false));
        wallMesh->AddComponent<MeshRenderer>(Material::Create(Hex("#7B61FF")));
        GameObject* capMesh = GameObject::Create("WallCap", wall->transform());
        capMesh->AddComponent<MeshFilter>(Mesh::Combine(part(caps), false));
        capMesh->AddComponent<MeshRenderer>(Material::Create(Hex("#A996FF")));
    }
}

// Round bushes on the grass beside the arena, where the seat blocks leave the view open.
void BuildBushes() {
    GameObject* bushes = GameObject::Create("Bushes");
    auto leaf = Mesh::Sphere(1.0f, 16, 10);
    const Color greens[3] = {Hex("#4FAE5A"), Hex("#5DBE63"), Hex("#6FCB6B")};
    const struct { float x, z, s; } spots[] = {
        {-16.5f, -3.5f, 1.0f}, {-17.5f, 1.0f, 1.3f}, {-16.0f, 5.5f, 0.9f}, {-19.5f, 7.5f, 1.2f},
        {16.5f, -2.5f, 1.1f},  {17.8f, 2.5f, 1.3f},  {16.2f, 6.5f, 0.9f},  {19.0f, -6.0f, 1.0f},
        {-6.0f, 16.5f, 1.2f},  {0.5f, 17.5f, 1.4f},  {6.5f, 16.8f, 1.1f},
    };
    int n = 0;
    for (const auto& s : spots) {
        GameObject* bush = GameObject::Create("Bush" + std::to_string(++n), bushes->transform());
        bush->transform()->setPosition({s.x, -0.3f, s.z});
        const Vector3 puffs[3] = {{0, 0.55f, 0}, {0.7f, 0.4f, 0.2f}, {-0.6f, 0.35f, -0.1f}};
        const float sizes[3] = {0.9f, 0.65f, 0.6f};
        for (int i = 0; i < 3; ++i) {
            GameObject* puff = Visual("Puff", bush->transform(), leaf, greens[(n + i) % 3], puffs[i] * s.s, true);
            puff->transform()->setLocalScale(Vector3::one() * (sizes[i] * s.s));
        }
    }
}

// Where the figures walk, and the wall round it down to the floor's outer edge.
std::vector<Vector3> PlaySpace() {
    std::vector<Vector3> points = content::party::DiscOutline(Vector3::zero(), kWallRadius - 0.4f);
    const auto rim = content::party::DiscOutline({0, -0.3f, 0}, kFloorRadius + 0.6f, kWallHeight + 0.3f);
    points.insert(points.end(), rim.begin(), rim.end());
    return points;
}

void BuildMatch(Camera* camera) {
    // Seats 1..4 by their corners: near left, near right, far right, far left.
    GameObject* root = content::party::BuildMatchScaffold(
                           "CannonsMiniGame", {{-kSpawnOffset, 0, -kSpawnOffset}, {kSpawnOffset, 0, -kSpawnOffset},
                                               {kSpawnOffset, 0, kSpawnOffset}, {-kSpawnOffset, 0, kSpawnOffset}},
                           {.camera = camera, .playSpace = PlaySpace()})
                           .root;

    GameObject* cannonsGo = GameObject::Create("CannonsSpawner", root->transform());
    auto* cannons = cannonsGo->AddComponent<MiniGame::Cannons::CannonsSpawner>();
    cannons->_radius = kCannonRadius;
    cannons->_cannonPrefab = content::cannons::CannonTemplate();

    auto* game = root->AddComponent<MiniGame::Cannons::CannonsMiniGame>();
    game->_cannonsSpawner = cannons;
    game->_playerAnimator = nullptr;  // each figure keeps its own controller
}

}  // namespace

void BuildCannonsScene(Scene&) {
    Camera* camera = BuildLook();
    BuildArena();
    BuildBushes();
    BuildMatch(camera);
}

MiniGameModule CannonsModule() {
    return {.name = "Cannons",
            .buildScene = &BuildCannonsScene,
            .controlType = UserControlType::JOYSTICK,
            .spawnPoints = 4,
            .autoplayBrain = {}};
}
