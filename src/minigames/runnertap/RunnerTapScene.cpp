// A straight running track on a grass field: seat-tinted lanes, a start line, a chequered finish
// line under an arch, seen from the track's side so the race runs left to right.
#include "minigames/runnertap/RunnerTapScene.h"

#include <string>
#include <vector>

#include "shared/party/BodyTemplate.h"
#include "shared/party/MatchScaffold.h"
#include "shared/scenes/SceneKit.h"
#include "engine/core/GameObject.h"
#include "minigames/MiniGameModule.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "minigames/runnertap/RunnerTapMiniGame.h"

using namespace engine;
using scenekit::Hex;
using scenekit::Visual;

namespace MiniGame::RunnerTap {
namespace {

// Matches the spacing of LANE_X: centres at 3, 1, -1 and -3 with lanes 2 wide fill x from -4 to 4.
// Changing one without the other shifts the washes off the dividing lines.
constexpr float kLaneWidth = 2.0f;
// Leaves 3 units of painted lane behind the start at z = -9 and beyond the finish at z = 9.
constexpr float kTrackHalfLength = 12.0f;

// Sets the scene-wide light and shadow settings and returns the camera, which BuildMatch later
// hands to the scaffold.
Camera* BuildLook() {
    RenderSettings::ambientSkyColor = Hex("#D3E0FA");
    RenderSettings::ambientGroundColor = Hex("#C4A882");
    RenderSettings::ambientIntensity = 0.4f;
    RenderSettings::fog = false;
    RenderSettings::shadowDistance = 50.0f;

    auto* camera = scenekit::MakeMainCamera(44.0f);
    // Beside the track on +x looking back across it: +z runs to the right of the screen.
    camera->transform()->setPosition({17.0f, 12.5f, 0.0f});
    // Must follow setPosition, because the aim is worked out from where the camera stands.
    camera->transform()->LookAt(Vector3(-0.6f, 0.0f, 0.0f));

    scenekit::MakeSun({55, -60, 0}, 1.0f, 0.4f);
    return camera;
}

// The flat layers are stacked by tiny height steps so that they don't flicker against each other:
// lane tops at 0.02, white lines at 0.023, finish squares at 0.026.
void BuildTrack() {
    GameObject* arena = GameObject::Create("Arena");
    const int ground = LayerMask::NameToLayer("Ground");
    Visual("Grass", arena->transform(), Mesh::Plane(140, 140), Hex("#86CC6C"), {0, -0.3f, 0}, false);
    const float width = kLaneWidth * 4.0f;
    // The slab is 0.6 high and centred at -0.3, so its top lies at y = 0, the height of the spawn
    // points.
    GameObject* track = Visual("Track", arena->transform(), Mesh::RoundedBox({width + 1.2f, 0.6f, kTrackHalfLength * 2 + 2}, 0.25f),
                               Hex("#D9674E"), {0, -0.3f, 0}, false);
    auto* box = track->AddComponent<BoxCollider>();
    // Much larger than the visible slab (38 by 54 against 9.2 by 26), so a body that leaves the
    // track still has ground under it. The centre at -0.2 sits on a track already at -0.3, so the
    // collider spans y from -1 to 0 and its top is flush with the slab.
    box->setSize({width + 30.0f, 1.0f, kTrackHalfLength * 2 + 30.0f});
    box->setCenter({0, -0.2f, 0});
    // The layer goes on the object that carries the collider, since touches are told apart by the
    // layer of the collider's object.
    track->setLayer(ground);

    // Each lane a pale wash of its seat's colour, with white lines between.
    auto laneMesh = Mesh::Box({kLaneWidth - 0.12f, 0.02f, kTrackHalfLength * 2});
    for (int i = 0; i < 4; ++i) {
        const Color seat = scenekit::SEAT_COLORS[i];
        // 40% of the way from the sand tone to the seat's colour, so the lane stays paler than the
        // seat tint itself.
        const Color wash = Color::Lerp(Hex("#F7C9A6"), seat, 0.4f);
        Visual(("Lane" + std::to_string(i + 1)).c_str(), arena->transform(), laneMesh, wash, {LANE_X[i], 0.01f, 0}, false);
    }
    std::vector<Mesh::Part> lines;
    auto line = Mesh::Box({0.08f, 0.022f, kTrackHalfLength * 2});
    // Five lines bound four lanes: x = -4, -2, 0, 2 and 4.
    for (int i = 0; i <= 4; ++i) {
        const float x = -width * 0.5f + kLaneWidth * static_cast<float>(i);
        lines.push_back({line, Matrix4x4::TRS({x, 0.012f, 0}, Quaternion::identity(), Vector3::one())});
    }
    // The start line lies at z = -8.4, a little ahead of the spawn points at -9, so the runners
    // stand behind it.
    lines.push_back({Mesh::Box({width, 0.022f, 0.18f}), Matrix4x4::TRS({0, 0.012f, START_Z + 0.6f}, Quaternion::identity(), Vector3::one())});
    GameObject* lineGo = GameObject::Create("Lines", arena->transform());
    // Merged into one mesh, so the six strips need a single renderer and material.
    lineGo->AddComponent<MeshFilter>(Mesh::Combine(lines, false));
    lineGo->AddComponent<MeshRenderer>(Material::Create(Hex("#FFFFFF")))->shadowCastingMode = ShadowCastingMode::Off;
}

// The chequered strip at the finish, the arch over it, and the finish marker the rules read.
Transform* BuildFinish(Transform* parent) {
    // The returned transform becomes _someFinish. The chequers, posts and banner are its children,
    // so moving the marker moves the visible finish with it.
    GameObject* finish = GameObject::Create("Finish", parent);
    finish->transform()->setPosition({0, 0, FINISH_Z});
    const float width = kLaneWidth * 4.0f;
    std::vector<Mesh::Part> dark, light;
    const int cols = 16;
    // 8 / 16 gives squares of 0.5. The rows are centred at local z 0.25 and 0.75, so the strip
    // begins exactly at the marker and runs 1 unit beyond it.
    const float cell = width / cols;
    auto square = Mesh::Box({cell, 0.024f, cell});
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < cols; ++c) {
            // The half-cell offset centres each square: column 0 sits at x = -3.75 and column 15
            // at 3.75. Neighbours differ in the parity of r + c, which gives the chequer.
            const Vector3 pos(-width * 0.5f + cell * (c + 0.5f), 0.014f, cell * (r + 0.5f));
            ((r + c) % 2 ? dark : light).push_back({square, Matrix4x4::TRS(pos, Quaternion::identity(), Vector3::one())});
        }
    GameObject* a = GameObject::Create("FinishDark", finish->transform());
    a->AddComponent<MeshFilter>(Mesh::Combine(dark, false));
    a->AddComponent<MeshRenderer>(Material::Create(Hex("#2B2A5C")))->shadowCastingMode = ShadowCastingMode::Off;
    GameObject* b = GameObject::Create("FinishLight", finish->transform());
    b->AddComponent<MeshFilter>(Mesh::Combine(light, false));
    b->AddComponent<MeshRenderer>(Material::Create(Hex("#FFFFFF")))->shadowCastingMode = ShadowCastingMode::Off;

    auto post = Mesh::Cylinder(0.16f, 3.2f, 16);
    // Posts stand at x = 4.5 and -4.5, outside the lanes, and at z = cell, the middle of the
    // strip's depth. The banner is 9.4 wide, enough to cover both.
    Visual("PostL", finish->transform(), post, Hex("#7B61FF"), {width * 0.5f + 0.5f, 1.6f, cell}, true);
    Visual("PostR", finish->transform(), post, Hex("#7B61FF"), {-width * 0.5f - 0.5f, 1.6f, cell}, true);
    Visual("Banner", finish->transform(), Mesh::RoundedBox({width + 1.4f, 0.6f, 0.18f}, 0.08f), Hex("#FF8A3D"),
           {0, 3.1f, cell}, true);
    return finish->transform();
}

void BuildMatch(Camera* camera) {
    std::vector<Vector3> points;
    // Point i is the lane of seat i, and the spawner pairs players with points by index, so the
    // order must stay that of LANE_X.
    for (int i = 0; i < 4; ++i) points.push_back({LANE_X[i], 0, START_Z});
    // The lanes from the start line to just past the finish.
    const float half = kLaneWidth * 2.0f;
    GameObject* root = content::party::BuildMatchScaffold(
                           "RunnerTapMiniGame", points,
                           {.camera = camera, .playSpace = content::party::BoxOutline({-half, 0, START_Z - 0.5f}, {half, 0, FINISH_Z + 1.0f})})
                           .root;
    auto* game = root->AddComponent<RunnerTapMiniGame>();
    // The finish hangs under the match root, while the track belongs to the separate arena object.
    game->_someFinish = BuildFinish(root->transform());
    game->_playerAnimator = content::party::FigureAnimatorController();
}

}  // namespace
}  // namespace MiniGame::RunnerTap

void BuildRunnerTapScene(Scene&) {
    // The look comes first because BuildMatch needs the camera it returns.
    Camera* camera = MiniGame::RunnerTap::BuildLook();
    MiniGame::RunnerTap::BuildTrack();
    MiniGame::RunnerTap::BuildMatch(camera);
}

// The game overrides CreateAutoplayBrain itself: its brains need the game's own pieces.
MiniGameModule RunnerTapModule() {
    // The spawn point count has to agree with the four points BuildMatch makes from LANE_X.
    return {.name = "RunnerTap",
            .buildScene = &BuildRunnerTapScene,
            .controlType = UserControlType::TAP_BUTTON,
            .spawnPoints = 4,
            .autoplayBrain = {}};
}
