// The maze arena: a base plate on the grass carrying a fresh maze every match, the finish flag in
// its middle cell, the seats' corners as spawn points, and the camera that follows the players.
#include <string>

#include "shared/party/MatchScaffold.h"
#include "shared/scenes/SceneKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "minigames/MiniGameModule.h"
#include "minigames/maze/Finish.h"
#include "minigames/maze/MazeAutoplay.h"
#include "minigames/maze/MazeContent.h"
#include "minigames/maze/MazeMeshMerge.h"
#include "minigames/maze/MazeMiniGame.h"
#include "minigames/maze/MazeSpawner.h"
#include "minigames/maze/MultiTargetCamera.h"
#include "minigames/maze/SeatBlockMargins.h"

using namespace engine;
using namespace content::maze;
using MiniGame::Maze::MazeSpawner;

namespace {

using scenekit::Hex;
using scenekit::Visual;

constexpr float kStep = CELL + MazeSpawner::GAP;
constexpr float kSpan = kStep * (SIZE - 1);  // from the first cell's centre to the last's

MiniGame::Maze::MultiTargetCamera* BuildLook() {
    RenderSettings::ambientSkyColor = Hex("#D6E2FA");
    RenderSettings::ambientGroundColor = Hex("#BFA27C");
    RenderSettings::ambientIntensity = 0.42f;
    RenderSettings::fog = false;
    RenderSettings::shadowDistance = 80.0f;

    auto* camera = scenekit::MakeMainCamera(40.0f);
    GameObject* cam = camera->gameObject();
    auto* margins = cam->AddComponent<MiniGame::Maze::SeatBlockMargins>();
    auto* follow = cam->AddComponent<MiniGame::Maze::MultiTargetCamera>();
    follow->Pitch = 58.0f;
    // Room for a figure's size and for the camera's lag behind a walker; the seat blocks and the
    // match's buttons are kept clear by picture shares that follow the screen's shape.
    follow->PaddingLeft = follow->PaddingRight = 3.0f;
    follow->PaddingUp = 5.0f;
    follow->PaddingDown = 4.0f;
    margins->Apply(*follow);
    // Start where the four corners are framed, so the first frames do not sweep in.
    const std::vector<Vector3> corners = {{0, 0, 0}, {kSpan, 0, 0}, {kSpan, 0, kSpan}, {0, 0, kSpan}};
    const auto start = follow->TargetPositionAndRotation(corners, camera->fieldOfView, camera->aspect());
    cam->transform()->setPosition(start.Position);
    cam->transform()->setRotation(start.Rotation);

    scenekit::MakeSun({58, -30, 0}, 1.0f, 0.4f);
    return follow;
}

void BuildGround() {
    GameObject* arena = GameObject::Create("Arena");
    const float side = kSpan + CELL + 1.6f;
    const Vector3 middle(kSpan * 0.5f, 0, kSpan * 0.5f);
    Visual("Grass", arena->transform(), Mesh::Plane(220, 220), Hex("#86CC6C"), middle + Vector3(0, -0.45f, 0), false);
    GameObject* plate = Visual("Plate", arena->transform(), Mesh::RoundedBox({side, 0.5f, side}, 0.3f), Hex("#C98F5E"),
                               middle + Vector3(0, -0.3f, 0), false);
    plate->setLayer(LayerMask::NameToLayer("Ground"));
    auto* box = plate->AddComponent<BoxCollider>();
    box->setSize({side + 40, 1, side + 40});
    box->setCenter({0, -0.2f, 0});
}

MiniGame::Maze::Finish* BuildFinish(Vector3 at) {
    GameObject* root = GameObject::Create("Finish");
    root->transform()->setPosition(at);
    auto* box = root->AddComponent<BoxCollider>();
    box->setIsTrigger(true);
    box->setSize({CELL - 0.8f, 2.0f, CELL - 0.8f});
    box->setCenter({0, 1.0f, 0});
    auto* finish = root->AddComponent<MiniGame::Maze::Finish>();
    Transform* t = root->transform();
    // A golden pad with a chequered flag, seen from anywhere in the maze.
    Visual("Pad", t, Mesh::Cylinder(1.55f, 0.04f, 40), Hex("#FFD23F"), {0, 0.03f, 0}, false);
    Visual("PadRing", t, Mesh::Cylinder(1.2f, 0.05f, 40), Hex("#FFF1B8"), {0, 0.04f, 0}, false);
    Visual("Pole", t, Mesh::Cylinder(0.07f, 3.2f, 12), Hex("#FFFFFF"), {-0.9f, 1.6f, -0.9f}, true);
    Visual("Knob", t, Mesh::Sphere(0.14f, 12, 8), Hex("#FFD23F"), {-0.9f, 3.25f, -0.9f}, true);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col) {
            const bool dark = (row + col) % 2 == 0;
            Visual("Flag", t, Mesh::Box({0.3f, 0.3f, 0.04f}), dark ? Hex("#2B2A5C") : Hex("#FFFFFF"),
                   {-0.7f + 0.3f * col, 2.85f - 0.3f * row, -0.9f}, true);
        }
    return finish;
}

void BuildMatch(MiniGame::Maze::MultiTargetCamera* follow) {
    // Seats 1..4 by their corners: near left, near right, far right, far left.
    const int corners[4][2] = {{0, 0}, {0, SIZE - 1}, {SIZE - 1, SIZE - 1}, {SIZE - 1, 0}};
    const auto center = [](int row, int column) { return Vector3(column * kStep, 0, row * kStep); };
    std::vector<Vector3> spawns;
    for (const auto& c : corners) spawns.push_back(center(c[0], c[1]));
    // The follow camera starts on the whole maze, narrowed to hold it clear of the seat blocks;
    // from then on its picture shares keep the runners clear wherever they lead it.
    const content::party::MatchScaffold scaffold = content::party::BuildMatchScaffold(
        "MazeMiniGame", spawns,
        {.camera = follow->GetComponent<Camera>(),
         .playSpace = content::party::BoxOutline({-CELL * 0.5f, 0, -CELL * 0.5f}, {kSpan + CELL * 0.5f, 0, kSpan + CELL * 0.5f}),
         .mode = content::party::FrameMode::Zoom});
    GameObject* root = scaffold.root;

    GameObject* mazeGo = GameObject::Create("MazeSpawner", root->transform());
    auto* maze = mazeGo->AddComponent<MazeSpawner>();
    maze->Algorithm = MazeSpawner::MazeGenerationAlgorithm::PureRecursive;
    maze->FullRandom = true;  // a new maze every match, from the match's own random draws
    maze->Rows = maze->Columns = SIZE;
    maze->CellWidth = maze->CellHeight = CELL;
    maze->AddGaps = true;
    maze->Floor = FloorTemplate();
    maze->Wall = WallTemplate();
    maze->Pillar = PillarTemplate();
    mazeGo->AddComponent<MiniGame::Maze::MazeMeshMerge>();

    // Each seat's corner tinted its colour, so everyone sees where they start.
    for (int i = 0; i < 4; ++i) {
        Color tint = scenekit::SEAT_COLORS[i];
        tint.a = 0.45f;
        GameObject* pad = GameObject::Create("StartPad", root->transform());
        pad->transform()->setPosition(spawns[static_cast<std::size_t>(i)] + Vector3(0, 0.006f, 0));
        pad->AddComponent<MeshFilter>(Mesh::RoundedBox({CELL - 0.5f, 0.01f, CELL - 0.5f}, 0.004f));
        pad->AddComponent<MeshRenderer>(Material::Create(tint, "Toon/Transparent"))->shadowCastingMode =
            ShadowCastingMode::Off;
    }

    auto* game = root->AddComponent<MiniGame::Maze::MazeMiniGame>();
    game->multiTargetCamera = follow;
    game->_finish = BuildFinish(maze->CellCenter(SIZE / 2, SIZE / 2));
    game->_mazeSpawner = maze;
    game->_playerAnimator = nullptr;  // each figure keeps its own controller
}

}  // namespace

void BuildMazeScene(Scene&) {
    MiniGame::Maze::MultiTargetCamera* follow = BuildLook();
    BuildGround();
    BuildMatch(follow);
}

MiniGameModule MazeModule() {
    return {.name = "Maze",
            .buildScene = &BuildMazeScene,
            .controlType = UserControlType::JOYSTICK,
            .spawnPoints = 4,
            .autoplayBrain = [](BaseMiniGame& match, const std::string& playerId) -> std::unique_ptr<AutoplayBrain> {
                return std::make_unique<MiniGame::Maze::MazeAutoplay>(static_cast<MiniGame::Maze::MazeMiniGame&>(match),
                                                                     playerId);
            }};
}
