// The toy cannon and its ball.
#include "minigames/cannons/BallBurst.h"
#include "minigames/cannons/CannonsContent.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "minigames/cannons/Bullet.h"
#include "minigames/cannons/Cannon.h"
#include "shared/scenes/SceneKit.h"

using namespace engine;
using MiniGame::Cannons::Bullet;
using MiniGame::Cannons::Cannon;

namespace content::cannons {
namespace {

using scenekit::Hex;

// Meshes and materials shared by both prefabs. Some sizes depend on one another: the cap has the
// tube's radius, 0.27, to round off its back end, and the hub is 0.02 thicker than the wheel so
// that 0.01 shows on each side.
struct Looks {
    std::shared_ptr<Material> barrel = Material::Create(Hex("#3A3770"));
    std::shared_ptr<Material> band = Material::Create(Hex("#FFC43D"));
    std::shared_ptr<Material> carriage = Material::Create(Hex("#FF8A3D"));
    std::shared_ptr<Material> wheel = Material::Create(Hex("#7B61FF"));
    std::shared_ptr<Material> hub = Material::Create(Hex("#FFFFFF"));
    std::shared_ptr<Material> hatch = Material::Create(Color(0.17f, 0.16f, 0.36f, 0.45f), "Toon/Transparent");
    std::shared_ptr<Material> ball = Material::Create(Hex("#2B2A5C"));
    std::shared_ptr<Material> bore = Material::Create(Hex("#121130"));
    std::shared_ptr<Material> shine = Material::Create(Hex("#FFFFFF"));
    std::shared_ptr<Mesh> barrelMesh = Mesh::Cylinder(0.27f, 1.25f, 20);
    std::shared_ptr<Mesh> muzzleMesh = Mesh::Cylinder(0.34f, 0.16f, 20);
    std::shared_ptr<Mesh> boreMesh = Mesh::Cylinder(0.2f, 0.02f, 16);
    std::shared_ptr<Mesh> bandMesh = Mesh::Cylinder(0.3f, 0.1f, 20);
    std::shared_ptr<Mesh> capMesh = Mesh::Sphere(0.27f, 16, 10);
    std::shared_ptr<Mesh> knobMesh = Mesh::Sphere(0.12f, 10, 8);
    std::shared_ptr<Mesh> carriageMesh = Mesh::RoundedBox({1.1f, 0.4f, 0.7f}, 0.1f);
    std::shared_ptr<Mesh> wheelMesh = Mesh::Cylinder(0.34f, 0.12f, 20);
    std::shared_ptr<Mesh> hubMesh = Mesh::Cylinder(0.12f, 0.14f, 12);
    std::shared_ptr<Mesh> hatchMesh = Mesh::Cylinder(0.95f, 0.02f, 28);
    std::shared_ptr<Mesh> ballMesh = Mesh::Sphere(BALL_RADIUS, 20, 14);
    std::shared_ptr<Mesh> shineMesh = Mesh::Sphere(0.07f, 8, 6);
};

// Builds the set on the first call, not at program start, and hands the same one to later calls.
// The const covers the pointers only: a change made to a material through one of them reaches its
// other users.
const Looks& L() {
    static const Looks looks;
    return looks;
}

// Adds a child with a mesh and a renderer but no collider, so these parts can be reshaped without
// changing what a ball hits. Angles are in degrees.
GameObject* Visual(Transform* parent, const char* name, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& m,
                   Vector3 localPos, Vector3 euler = Vector3::zero()) {
    GameObject* v = GameObject::Create(name, parent);
    v->transform()->setLocalPosition(localPos);
    v->transform()->setLocalEulerAngles(euler);
    v->AddComponent<MeshFilter>(mesh);
    v->AddComponent<MeshRenderer>(m);
    return v;
}

// Local x points away from the centre; the barrel looks down -x.
GameObject* BuildCannon(Transform* parent) {
    const Looks& k = L();
    GameObject* root = GameObject::Create("Cannon", parent);
    auto* animator = root->AddComponent<Animator>();
    animator->setRuntimeAnimatorController(CannonAnimatorController());
    auto* cannon = root->AddComponent<Cannon>();
    cannon->_bulletPrefab = BulletTemplate();

    // The hole it pops out of stays on the floor.
    auto* hatch = Visual(root->transform(), "Hatch", k.hatchMesh, k.hatch, {0, 0.012f, 0});
    hatch->GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;

    GameObject* model = GameObject::Create("Model", root->transform());
    // Starts wholly under the floor: the box tops out at 0.55 + 0.55 = 1.1 and the muzzle rim at
    // 0.75 + 0.34 = 1.09, so with -1.4 added both lie about 0.3 below the root.
    model->transform()->setLocalPosition({0, -1.4f, 0});
    auto* rb = model->AddComponent<Rigidbody>();
    rb->setIsKinematic(true);
    rb->setUseGravity(false);
    auto* box = model->AddComponent<BoxCollider>();
    box->setSize({1.5f, 1.1f, 1.0f});
    box->setCenter({0, 0.55f, 0});

    // Holds visible parts only. The box and the muzzle point hang on Model, so moving Body shifts
    // the look and leaves both where they are.
    GameObject* body = GameObject::Create("Body", model->transform());
    Transform* b = body->transform();
    Visual(b, "Carriage", k.carriageMesh, k.carriage, {0.1f, 0.32f, 0});
    for (int side = 0; side < 2; ++side) {
        const float z = side == 0 ? -0.42f : 0.42f;
        // Turned 90 degrees about x, the cylinder's axis runs along z like an axle. The centre
        // height equals the wheel's radius, 0.34, so the rim just touches the model's base.
        Visual(b, side == 0 ? "Wheel.L" : "Wheel.R", k.wheelMesh, k.wheel, {0.15f, 0.34f, z}, {90, 0, 0});
        Visual(b, side == 0 ? "Hub.L" : "Hub.R", k.hubMesh, k.hub, {0.15f, 0.34f, z}, {90, 0, 0});
    }
    GameObject* barrel = GameObject::Create("Barrel", b);
    barrel->transform()->setLocalPosition({-0.1f, MUZZLE_HEIGHT, 0});
    Transform* br = barrel->transform();
    Visual(br, "Tube", k.barrelMesh, k.barrel, {0, 0, 0}, {0, 0, 90});
    Visual(br, "Muzzle", k.muzzleMesh, k.barrel, {-0.62f, 0, 0}, {0, 0, 90});
    // The muzzle ends at -0.62 - 0.08 = -0.70 and this dark disc reaches -0.715, so it shows in
    // front of the muzzle's face instead of being buried in it.
    Visual(br, "Bore", k.boreMesh, k.bore, {-0.705f, 0, 0}, {0, 0, 90});
    Visual(br, "Band", k.bandMesh, k.band, {-0.4f, 0, 0}, {0, 0, 90});
    Visual(br, "Band2", k.bandMesh, k.band, {0.25f, 0, 0}, {0, 0, 90});
    Visual(br, "Cap", k.capMesh, k.barrel, {0.62f, 0, 0});
    Visual(br, "Knob", k.knobMesh, k.band, {0.86f, 0, 0});

    // Clear of the cannon's own box, so the ball starts untouched.
    GameObject* spawn = GameObject::Create("BulletSpawn", model->transform());
    // The ball's near side is at -1.2 + 0.32 = -0.88 and the box ends at -0.75, a gap of 0.13. A
    // larger BALL_RADIUS or a longer box eats into it.
    spawn->transform()->setLocalPosition({-1.2f, MUZZLE_HEIGHT, 0});
    cannon->_bulletSpawn = spawn->transform();
    return root;
}

GameObject* BuildBullet(Transform* parent) {
    const Looks& k = L();
    GameObject* root = GameObject::Create("Bullet", parent);
    root->setTag("Bullet");
    auto* rb = root->AddComponent<Rigidbody>();
    rb->setMass(1.0f);
    rb->setUseGravity(false);
    // Without spin the shine stays on the same side of the ball.
    rb->setFreezeRotation(true);
    auto* sphere = root->AddComponent<SphereCollider>();
    sphere->setRadius(BALL_RADIUS);
    root->AddComponent<Bullet>()->_burstPrefab = BallBurstTemplate();
    root->AddComponent<MeshFilter>(k.ballMesh);
    root->AddComponent<MeshRenderer>(k.ball);
    // Its centre is 0.26 from the ball's middle; with its radius of 0.07 that gives 0.33, just
    // past the ball's 0.32, so only a small spot breaks the surface.
    Visual(root->transform(), "Shine", k.shineMesh, k.shine, {-0.12f, 0.17f, -0.16f});
    return root;
}

}  // namespace

const Prefab& CannonTemplate() {
    static const Prefab prefab("Cannon", [](Transform* parent) { return BuildCannon(parent); });
    return prefab;
}

const Prefab& BulletTemplate() {
    static const Prefab prefab("Bullet", [](Transform* parent) { return BuildBullet(parent); });
    return prefab;
}

}  // namespace content::cannons
