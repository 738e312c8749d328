// The ball and the players' bubbles.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "shared/scenes/SceneKit.h"
#include "minigames/pingpong/Ball.h"
#include "minigames/pingpong/PingPongContent.h"

using namespace engine;

namespace content::pingpong {
namespace {

using scenekit::Hex;

GameObject* BuildBall(Transform* parent) {
    GameObject* root = GameObject::Create("Ball", parent);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->setMass(0.2f);
    // With no gravity and no drag, nothing here slows the ball between contacts, so it keeps its
    // speed.
    rb->setUseGravity(false);
    rb->setDrag(0.0f);
    // Freezing Y keeps the ball at the height where it was placed, and freezing rotation keeps
    // contacts from spinning it, so play stays in the floor plane.
    rb->setConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    // Continuous detection catches a fast ball that would otherwise pass through a thin collider
    // between two physics steps.
    rb->setCollisionDetectionMode(CollisionDetectionMode::Continuous);
    auto* sphere = root->AddComponent<SphereCollider>();
    sphere->setRadius(BALL_RADIUS);
    PhysicMaterial slick;
    slick.dynamicFriction = 0.0f;
    slick.staticFriction = 0.0f;
    // Minimum takes the lower friction of the two surfaces, here 0, so a glancing contact does not
    // brake the ball.
    slick.frictionCombine = PhysicMaterialCombine::Minimum;
    sphere->setMaterial(slick);
    root->AddComponent<MiniGame::PingPong::Ball>();
    // Both meshes are built on the first call and shared by later balls.
    static const auto mesh = Mesh::Sphere(BALL_RADIUS, 20, 14);
    static const auto shine = Mesh::Sphere(0.08f, 8, 6);
    root->AddComponent<MeshFilter>(mesh);
    root->AddComponent<MeshRenderer>(Material::Create(Hex("#FF8A3D")));
    scenekit::Visual("Shine", root->transform(), shine, Color::white(), {-0.12f, 0.2f, -0.14f}, false);
    return root;
}

GameObject* BuildBubble(Transform* parent) {
    GameObject* root = GameObject::Create("Bubble", parent);
    root->AddComponent<SphereCollider>()->setRadius(BUBBLE_RADIUS);
    static const auto mesh = Mesh::Sphere(BUBBLE_RADIUS, 28, 18);
    root->AddComponent<MeshFilter>(mesh);
    // An alpha of 0.28 needs the transparent shader to show what is behind the shell.
    auto* r = root->AddComponent<MeshRenderer>(Material::Create(Color(1, 1, 1, 0.28f), "Toon/Transparent"));
    r->shadowCastingMode = ShadowCastingMode::Off;
    return root;
}

}  // namespace

const Prefab& BallTemplate() {
    // Made on the first call; later calls return the same prefab by reference.
    static const Prefab prefab("Ball", [](Transform* parent) { return BuildBall(parent); });
    return prefab;
}

const Prefab& BubbleTemplate() {
    static const Prefab prefab("Bubble", [](Transform* parent) { return BuildBubble(parent); });
    return prefab;
}

}  // namespace content::pingpong
