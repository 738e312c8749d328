// The spikes floor: a square of hinged tiles floating over a pit of spikes under an open sky.
#include "minigames/MiniGameModule.h"
#include "minigames/dontfall/DontFallScene.h"

#include <memory>
#include <string>
#include <vector>

#include "shared/party/MatchScaffold.h"
#include "shared/scenes/SceneKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "minigames/dontfall/Ground.h"
#include "minigames/dontfall/GroundCell.h"
#include "minigames/dontfall/SpikesMiniGame.h"

using namespace engine;
using scenekit::Hex;
using scenekit::Visual;

namespace MiniGame::DontFall {
namespace {

// The collider, the slab and the underside are all placed from this, hanging down from y 0 so that
// the walking surface stays at the tile's origin.
constexpr float kPlateThickness = 0.4f;
constexpr float kSunk = -2.6f;  // how far an open plate sinks
// Degrees about z. The drop clip ends on kSunk and kTilt and the idle clip begins on them, so the
// plate does not jump between the two.
constexpr float kTilt = -12.0f;

// A tile goes round closed, drop, open, idle and back to closed. The controller is built on the
// first call and then shared by the tiles, so an edit to a clip or transition reaches the whole
// floor.
std::shared_ptr<AnimatorController> CellController() {
    static const auto ctrl = [] {
        // A jolt, then the plate sinks into the pit with a tilt, leaving the hole.
        auto drop = AnimationClip::Create("drop");
        // The keys find their target by the name "Hinge", the child BuildCell creates; renaming
        // one without the other leaves the plate still.
        drop->SetPositionKeys("Hinge", {{0, {0, 0, 0}}, {0.06f, {0, 0.08f, 0}}, {0.35f, {0, kSunk, 0}}}, CurveInterpolation::Smooth);
        drop->SetEulerKeys("Hinge", {{0, {0, 0, 0}}, {0.35f, {0, 0, kTilt}}}, CurveInterpolation::Smooth);
        // Same as the last key's time, so the move to "open" at the clip's end finds the plate
        // fully sunk.
        drop->setLength(0.35f);
        // Rises back with a small overshoot.
        auto idle = AnimationClip::Create("idle");
        idle->SetPositionKeys("Hinge", {{0, {0, kSunk, 0}}, {0.3f, {0, 0.06f, 0}}, {0.42f, {0, 0, 0}}}, CurveInterpolation::Smooth);
        // The tilt is gone at 0.3 s, when the plate is at its highest, so the last 0.12 s of
        // settling happens level.
        idle->SetEulerKeys("Hinge", {{0, {0, 0, kTilt}}, {0.3f, {0, 0, 0}}}, CurveInterpolation::Smooth);
        idle->setLength(0.42f);
        auto c = std::make_shared<AnimatorController>("GroundCell");
        c->AddTrigger("idle").AddTrigger("drop");
        // Resting states hold the pose the last clip left, so 49 idle tiles cost nothing a frame.
        c->AddState("closed");
        c->AddState("drop", drop, false);
        c->AddState("open");
        c->AddState("idle", idle, false);
        // The clips hand over to a resting state when they finish, with no call needed from the
        // game.
        c->AddTransition("drop", "open").ExitTime(1.0f);
        c->AddTransition("idle", "closed").ExitTime(1.0f);
        // Without NoSelf, a second "drop" during the fall would start the clip again from the top.
        c->AddAnyStateTransition("drop").If("drop").NoSelf();
        // Every tile hears "idle"; only an open one rises, a closed one just lets it go.
        c->AddTransition("drop", "idle").If("idle");
        c->AddTransition("open", "idle").If("idle");
        // This loop uses the trigger up; left pending, it could raise the tile again right after
        // its next drop.
        c->AddTransition("closed", "closed").If("idle");
        return c;
    }();
    return ctrl;
}

// The root holds the GroundCell and Animator, the Hinge below it is what the clips move, and the
// Plate below that carries body and collider. The animation therefore takes the solid part down
// with the visible one, while the root stays on its grid place.
GameObject* BuildCell(Transform* parent) {
    // Static, so the tiles share one mesh. The slab is 0.08 smaller than the grid step, which
    // leaves a thin seam between neighbours.
    static const auto slab = Mesh::RoundedBox({TILE_STEP - 0.08f, kPlateThickness, TILE_STEP - 0.08f}, 0.08f, 2);
    static const auto under = Mesh::Box({TILE_STEP - 0.3f, 0.05f, TILE_STEP - 0.3f});
    static const auto underside = Material::Create(Hex("#5B3F9E"));
    GameObject* root = GameObject::Create("GroundCell", parent);
    GameObject* hinge = GameObject::Create("Hinge", root->transform());
    GameObject* plate = GameObject::Create("Plate", hinge->transform());
    plate->setLayer(LayerMask::NameToLayer("Ground"));
    auto* body = plate->AddComponent<Rigidbody>();
    // Kinematic and without gravity, the plate goes where the animation puts it and does not sag
    // under a figure's weight.
    body->setIsKinematic(true);
    body->setUseGravity(false);
    auto* box = plate->AddComponent<BoxCollider>();
    // The full grid step, wider than the slab, so neighbouring colliders meet and feet have no
    // seam to catch on.
    box->setSize({TILE_STEP, kPlateThickness, TILE_STEP});
    box->setCenter({0, -kPlateThickness * 0.5f, 0});
    GameObject* top = GameObject::Create("Top", plate->transform());
    top->transform()->setLocalPosition({0, -kPlateThickness * 0.5f, 0});
    top->AddComponent<MeshFilter>(slab);
    auto* topRenderer = top->AddComponent<MeshRenderer>(Material::Create(Color::white()));
    // The underside then gets the shared material, so the tiles do not hold one apiece; the top,
    // in contrast, has a material created for its own tile.
    Visual("Underside", plate->transform(), under, Hex("#5B3F9E"), {0, -kPlateThickness - 0.02f, 0}, false)
        ->GetComponent<MeshRenderer>()->setSharedMaterial(underside);
    auto* cell = root->AddComponent<GroundCell>();
    // The top is the one renderer handed to the cell; the underside is not in its list.
    cell->_meshes.push_back(topRenderer);
    root->AddComponent<Animator>()->setRuntimeAnimatorController(CellController());
    return root;
}

Camera* BuildLook() {
    RenderSettings::ambientSkyColor = Hex("#D3E0FA");
    RenderSettings::ambientGroundColor = Hex("#8C7BB8");
    RenderSettings::ambientIntensity = 0.42f;
    RenderSettings::fog = false;
    RenderSettings::shadowDistance = 50.0f;

    auto* camera = scenekit::MakeMainCamera(46.0f);
    // South of the floor looking north, so the stick's up walks away from the near seats.
    camera->transform()->setPosition({0, 19.0f, -14.5f});
    // The aim lies below the floor and toward the camera, bringing the pit's near side into the
    // picture.
    camera->transform()->LookAt(Vector3(0, -0.8f, -1.2f));

    scenekit::MakeSun({60, -30, 0}, 1.0f, 0.45f);
    return camera;
}

// The pit under the floor: dark walls, a bed the fallen land on and rows of spikes.
void BuildPit() {
    GameObject* pit = GameObject::Create("Pit");
    const float half = FLOOR_TILES * TILE_STEP * 0.5f;
    const float depth = SPIKES_DEPTH;
    const int ground = LayerMask::NameToLayer("Ground");
    // The bed's top is at -depth, the height at which the spikes are set. It reaches 0.5 past the
    // floor on each side, so its edge is hidden under the walls.
    GameObject* bed = Visual("Bed", pit->transform(), Mesh::Box({half * 2 + 1, 0.5f, half * 2 + 1}), Hex("#2B2A5C"),
                             {0, -depth - 0.25f, 0}, false);
    bed->setLayer(ground);
    bed->AddComponent<BoxCollider>()->setSize({half * 2 + 1, 0.5f, half * 2 + 1});
    // The walls' inner faces lie right at the floor's edge, clear of sinking plates. Their tops
    // are at -0.4, level with the underside of a closed plate, and the front and back pieces run
    // 0.6 further at both ends to close the corners.
    const struct { Vector3 pos, size; } walls[] = {
        {{0, -depth * 0.5f - 0.4f, half + 0.3f}, {half * 2 + 1.2f, depth, 0.6f}},
        {{0, -depth * 0.5f - 0.4f, -half - 0.3f}, {half * 2 + 1.2f, depth, 0.6f}},
        {{half + 0.3f, -depth * 0.5f - 0.4f, 0}, {0.6f, depth, half * 2}},
        {{-half - 0.3f, -depth * 0.5f - 0.4f, 0}, {0.6f, depth, half * 2}},
    };
    for (const auto& w : walls) Visual("Wall", pit->transform(), Mesh::Box(w.size), Hex("#3A3770"), w.pos, false);
    // The frame the floor sits in, so the edge reads as a drop.
    const float rimY = -0.6f, bar = 0.7f;
    // The rims also start at the floor's edge. With rimY -0.6 and height 0.5 their top is at
    // -0.35, so the closed tiles stand above the frame.
    const struct { Vector3 pos, size; } rims[] = {
        {{0, rimY, half + bar * 0.5f}, {half * 2 + bar * 2, 0.5f, bar}},
        {{0, rimY, -half - bar * 0.5f}, {half * 2 + bar * 2, 0.5f, bar}},
        {{half + bar * 0.5f, rimY, 0}, {bar, 0.5f, half * 2}},
        {{-half - bar * 0.5f, rimY, 0}, {bar, 0.5f, half * 2}},
    };
    for (const auto& r : rims) Visual("Rim", pit->transform(), Mesh::RoundedBox(r.size, 0.15f), Hex("#7B61FF"), r.pos, false);
    std::vector<Mesh::Part> spikes;
    auto cone = Mesh::Cone(0.32f, 1.1f, 10);
    // Rows start 0.6 inside the edge and are 1.15 apart; with a cone radius of 0.32 that leaves
    // about 0.5 between neighbouring spikes.
    for (float x = -half + 0.6f; x < half; x += 1.15f)
        for (float z = -half + 0.6f; z < half; z += 1.15f)
            spikes.push_back({cone, Matrix4x4::TRS({x, -depth, z}, Quaternion::identity(), Vector3::one())});
    GameObject* bedSpikes = GameObject::Create("Spikes", pit->transform());
    // One merged mesh draws the whole field. The spikes get no collider here; the fallen are
    // caught by the bed.
    bedSpikes->AddComponent<MeshFilter>(Mesh::Combine(spikes, false));
    auto* r = bedSpikes->AddComponent<MeshRenderer>(Material::Create(Hex("#E4E9F4")));
    r->shadowCastingMode = ShadowCastingMode::Off;
}

void BuildMatch(Camera* camera) {
    // Seats 1..4 by their corners, each on a tile with both indices odd, which the rule never drops.
    const float d = TILE_STEP * 2.0f;
    // Where the figures walk, and the floor's frame round it.
    const float half = FLOOR_TILES * TILE_STEP * 0.5f;
    // The walking area, drawn in by 0.4 from the floor's edge.
    auto playSpace = content::party::BoxOutline({-half + 0.4f, 0, -half + 0.4f}, {half - 0.4f, 0, half - 0.4f});
    // The 0.7 matches the width of the rims and -0.6 their height in BuildPit; change them
    // together.
    const auto frame = content::party::BoxOutline({-half - 0.7f, -0.6f, -half - 0.7f}, {half + 0.7f, 0, half + 0.7f}, 0.85f);
    // Both outlines go to the scaffold as one list of points, so the frame counts toward the play
    // space as well as the walking area.
    playSpace.insert(playSpace.end(), frame.begin(), frame.end());
    // Near left, near right, far right, far left, as seen from the camera in the south.
    GameObject* root = content::party::BuildMatchScaffold("SpikesMiniGame", {{-d, 0, -d}, {d, 0, -d}, {d, 0, d}, {-d, 0, d}},
                                                          {.camera = camera, .playSpace = playSpace})
                           .root;

    GameObject* groundGo = GameObject::Create("Ground", root->transform());
    auto* ground = groundGo->AddComponent<Ground>();
    ground->_size = {FLOOR_TILES, FLOOR_TILES};
    ground->_gridStep = TILE_STEP;
    // The ground receives a template and a size rather than finished tiles; no cell is created in
    // this function.
    ground->_groundCellPrefab = GroundCellTemplate();
    ground->_material1 = Material::Create(Hex("#F6E2B3"));
    ground->_material2 = Material::Create(Hex("#FFB38A"));

    auto* game = root->AddComponent<SpikesMiniGame>();
    // Links the floor to the game, which has no other reference to it set here.
    game->_ground = ground;
    game->_playerAnimator = nullptr;  // each figure keeps its own controller
}

}  // namespace

const Prefab& GroundCellTemplate() {
    // The prefab holds a recipe that runs BuildCell under the given parent. Being static, it
    // outlives the call, so returning a reference is valid.
    static const Prefab prefab("GroundCell", [](Transform* parent) { return BuildCell(parent); });
    return prefab;
}

void BuildDontFallScene(Scene&) {
    // The camera comes first because BuildMatch passes it to the scaffold; the pit depends on
    // neither.
    Camera* camera = BuildLook();
    BuildPit();
    BuildMatch(camera);
}

}  // namespace MiniGame::DontFall

MiniGameModule DontFallModule() {
    // spawnPoints has to agree with the four seats in BuildMatch.
    return {.name = "DontFall",
            .buildScene = &MiniGame::DontFall::BuildDontFallScene,
            .controlType = UserControlType::JOYSTICK,
            .spawnPoints = 4,
            .autoplayBrain = {}};
}
