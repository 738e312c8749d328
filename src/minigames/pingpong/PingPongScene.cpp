// The ping-pong arena: a square sand court seen across its corner, so each side faces a corner of
// the screen and belongs to the seat whose block sits there. Every side has a goal in its middle
// between two low wall pieces; the corners are cut off so that no ball stays stuck in one.
#include <cmath>
#include <string>
#include <vector>

#include "shared/party/MatchScaffold.h"
#include "shared/scenes/SceneKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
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
#include "minigames/pingpong/BallsSpawner.h"
#include "minigames/pingpong/Goal.h"
#include "minigames/pingpong/PingPongAutoplay.h"
#include "minigames/pingpong/PingPongContent.h"
#include "minigames/pingpong/PingPongMiniGame.h"

using namespace engine;
using namespace content::pingpong;

namespace {

using scenekit::Hex;
using scenekit::Visual;

constexpr float kWallHeight = 1.1f;
constexpr float kWallThickness = 1.0f;
constexpr float kGoalHalf = 4.0f;        // half the goal's width
constexpr float kMoveBorder = 1.6f;      // the walking line, in front of the goal's centre
constexpr float kFromGoalBorder = 3.4f;  // half the walking line
constexpr float kCorner = 2.2f;          // how much of each corner is cut off

// The side of each seat, by its corner of the screen: the goal's centre and its yaw (the goal
// faces the middle along its forward).
struct Side {
    const char* playerId;
    Vector3 outward;
    float yaw;
};
constexpr Side kSides[4] = {
    {"player1", {-1, 0, 0}, 90.0f},   // bottom left of the screen
    {"player2", {0, 0, -1}, 0.0f},    // bottom right
    {"player3", {1, 0, 0}, 270.0f},   // top right
    {"player4", {0, 0, 1}, 180.0f},   // top left
};

Camera* BuildLook() {
    RenderSettings::ambientSkyColor = Hex("#D6E2FA");
    RenderSettings::ambientGroundColor = Hex("#BFA27C");
    RenderSettings::ambientIntensity = 0.42f;
    RenderSettings::fog = false;
    RenderSettings::shadowDistance = 50.0f;

    auto* camera = scenekit::MakeMainCamera(40.0f);
    const Quaternion look = Quaternion::Euler(56.0f, VIEW_YAW, 0.0f);
    camera->transform()->setRotation(look);
    camera->transform()->setPosition(Vector3(0.9f, 0, 0.9f) - look * Vector3::forward() * 31.5f);

    scenekit::MakeSun({60, 10, 0}, 1.0f, 0.4f);
    return camera;
}

GameObject* Block(const char* name, Transform* parent, Vector3 pos, float yaw, Vector3 size) {
    GameObject* go = GameObject::Create(name, parent);
    go->setLayer(LayerMask::NameToLayer("Ground"));
    go->transform()->setPosition(pos);
    go->transform()->setEulerAngles({0, yaw, 0});
    go->AddComponent<BoxCollider>()->setSize(size);
    return go;
}

void BuildCourt() {
    GameObject* arena = GameObject::Create("Arena");
    const int ground = LayerMask::NameToLayer("Ground");
    const float outer = HALF_SIZE + kWallThickness;

    Visual("Grass", arena->transform(), Mesh::Plane(140, 140), Hex("#86CC6C"), {0, -0.3f, 0}, false);
    GameObject* floor = Visual("Floor", arena->transform(), Mesh::RoundedBox({outer * 2 + 1.2f, 0.6f, outer * 2 + 1.2f}, 0.3f),
                               Hex("#C98F5E"), {0, -0.3f, 0}, false);
    floor->setLayer(ground);
    auto* floorBox = floor->AddComponent<BoxCollider>();
    floorBox->setSize({60, 1, 60});
    floorBox->setCenter({0, -0.2f, 0});
    Visual("Sand", arena->transform(), Mesh::Box({HALF_SIZE * 2, 0.02f, HALF_SIZE * 2}), Hex("#F3DDAE"), {0, 0.01f, 0}, false);
    // The centre spot the balls start from and a ring around it.
    Visual("Ring", arena->transform(), Mesh::Cylinder(2.2f, 0.01f, 48), Hex("#FFFFFF"), {0, 0.025f, 0}, false);
    Visual("RingIn", arena->transform(), Mesh::Cylinder(2.0f, 0.01f, 48), Hex("#F3DDAE"), {0, 0.03f, 0}, false);
    Visual("Spot", arena->transform(), Mesh::Cylinder(0.45f, 0.01f, 32), Hex("#FFFFFF"), {0, 0.035f, 0}, false);

    // Wall pieces either side of every goal and the cut corners, one mesh to draw.
    std::vector<Mesh::Part> walls, caps;
    GameObject* rim = GameObject::Create("Walls", arena->transform());
    const float pieceLength = outer - kGoalHalf;
    const float pieceMid = kGoalHalf + pieceLength * 0.5f;
    int n = 0;
    for (const Side& s : kSides) {
        const Vector3 along(s.outward.z, 0, -s.outward.x);
        for (float sign : {-1.0f, 1.0f}) {
            const Vector3 pos = s.outward * (HALF_SIZE + kWallThickness * 0.5f) + along * (sign * pieceMid) +
                                Vector3(0, kWallHeight * 0.5f, 0);
            const Vector3 size(pieceLength, kWallHeight, kWallThickness);
            Block(("Wall" + std::to_string(++n)).c_str(), rim->transform(), pos, s.yaw, size);
            const Quaternion rot = Quaternion::Euler(0, s.yaw, 0);
            walls.push_back({Mesh::RoundedBox(size, 0.16f), Matrix4x4::TRS(pos, rot, Vector3::one())});
            caps.push_back({Mesh::RoundedBox({pieceLength + 0.08f, 0.14f, kWallThickness + 0.12f}, 0.06f),
                            Matrix4x4::TRS(pos + Vector3(0, kWallHeight * 0.5f, 0), rot, Vector3::one())});
        }
    }
    // A block turned 45 degrees in each corner: its face cuts the corner at kCorner from it.
    const float cornerSize = kCorner * std::sqrt(2.0f) * 2.0f;
    for (int i = 0; i < 4; ++i) {
        const float x = i % 2 ? HALF_SIZE : -HALF_SIZE;
        const float z = i / 2 ? HALF_SIZE : -HALF_SIZE;
        const Vector3 pos(x, kWallHeight * 0.5f, z);
        const Vector3 size(cornerSize * 0.5f, kWallHeight, cornerSize * 0.5f);
        Block(("Corner" + std::to_string(i + 1)).c_str(), rim->transform(), pos, 45.0f, size);
        const Quaternion rot = Quaternion::Euler(0, 45.0f, 0);
        walls.push_back({Mesh::RoundedBox(size, 0.16f), Matrix4x4::TRS(pos, rot, Vector3::one())});
        caps.push_back({Mesh::RoundedBox({size.x + 0.1f, 0.14f, size.z + 0.1f}, 0.06f),
                        Matrix4x4::TRS(pos + Vector3(0, kWallHeight * 0.5f, 0), rot, Vector3::one())});
    }
    GameObject* wallMesh = GameObject::Create("WallMesh", rim->transform());
    wallMesh->AddComponent<MeshFilter>(Mesh::Combine(walls, false));
    wallMesh->AddComponent<MeshRenderer>(Material::Create(Hex("#7B61FF")));
    GameObject* capMesh = GameObject::Create("WallCap", rim->transform());
    capMesh->AddComponent<MeshFilter>(Mesh::Combine(caps, false));
    capMesh->AddComponent<MeshRenderer>(Material::Create(Hex("#A996FF")));

    // Each walking line painted on the sand.
    for (const Side& s : kSides) {
        const Vector3 c = s.outward * (HALF_SIZE + kWallThickness * 0.5f - kMoveBorder);
        GameObject* line = Visual("Line", arena->transform(), Mesh::Box({kFromGoalBorder * 2 + 0.4f, 0.01f, 0.12f}),
                                  Hex("#FFFFFF"), c + Vector3(0, 0.03f, 0), false);
        line->transform()->setEulerAngles({0, s.yaw, 0});
    }
}

MiniGame::PingPong::Goal* BuildGoal(const Side& s, Transform* parent) {
    GameObject* go = GameObject::Create(std::string("Goal_") + s.playerId, parent);
    go->transform()->setPosition(s.outward * (HALF_SIZE + kWallThickness * 0.5f) + Vector3(0, kWallHeight * 0.5f, 0));
    go->transform()->setEulerAngles({0, s.yaw, 0});
    const Vector3 size(kGoalHalf * 2.0f, kWallHeight, kWallThickness);
    go->AddComponent<BoxCollider>()->setSize(size);
    static const auto mesh = Mesh::RoundedBox({kGoalHalf * 2.0f, kWallHeight * 0.9f, kWallThickness * 0.8f}, 0.2f);
    go->AddComponent<MeshFilter>(mesh);
    go->AddComponent<MeshRenderer>(Material::Create(Color::white()));
    auto* goal = go->AddComponent<MiniGame::PingPong::Goal>();
    goal->_playerId = s.playerId;
    goal->_moveBorder = kMoveBorder;
    goal->_fromGoalBorder = kFromGoalBorder;
    return goal;
}

void BuildMatch(Camera* camera) {
    std::vector<Vector3> spawns;
    for (const Side& s : kSides) spawns.push_back(s.outward * (HALF_SIZE + kWallThickness * 0.5f - kMoveBorder));
    // What must stay in view: the court to its walls' outer faces, and each goal from post to
    // post, where its keeper walks.
    const float outer = HALF_SIZE + kWallThickness;
    content::party::MatchView view{.camera = camera, .playSpace = content::party::BoxOutline({-outer, 0, -outer}, {outer, 0, outer})};
    for (const Side& s : kSides) {
        const Vector3 along(-s.outward.z, 0, s.outward.x);
        const Vector3 mouth = s.outward * (HALF_SIZE + kWallThickness * 0.5f);
        for (const float k : {-1.0f, 1.0f}) content::party::AddFigurePoints(view.playSpace, mouth + along * (kGoalHalf * k));
    }
    GameObject* root = content::party::BuildMatchScaffold("PingPongMiniGame", spawns, view).root;

    GameObject* goals = GameObject::Create("Goals", root->transform());
    std::vector<MiniGame::PingPong::Goal*> built;
    for (const Side& s : kSides) built.push_back(BuildGoal(s, goals->transform()));

    GameObject* ballsGo = GameObject::Create("BallsSpawner", root->transform());
    ballsGo->transform()->setPosition({0, BALL_HEIGHT, 0});
    auto* balls = ballsGo->AddComponent<MiniGame::PingPong::BallsSpawner>();
    balls->_ballPrefab = BallTemplate();

    auto* game = root->AddComponent<MiniGame::PingPong::PingPongMiniGame>();
    game->_goals = built;
    game->_spherePrefab = BubbleTemplate();
    game->_ballsSpawner = balls;
    game->_viewYaw = VIEW_YAW;
    game->_playerAnimator = nullptr;  // each figure keeps its own controller
}

}  // namespace

void BuildPingPongScene(Scene&) {
    Camera* camera = BuildLook();
    BuildCourt();
    BuildMatch(camera);
}

MiniGameModule PingPongModule() {
    return {.name = "PingPong",
            .buildScene = &BuildPingPongScene,
            .controlType = UserControlType::JOYSTICK,
            .spawnPoints = 4,
            .autoplayBrain = [](BaseMiniGame& match, const std::string& playerId) -> std::unique_ptr<AutoplayBrain> {
                return std::make_unique<MiniGame::PingPong::PingPongAutoplay>(
                    static_cast<MiniGame::PingPong::PingPongMiniGame&>(match), playerId);
            }};
}
