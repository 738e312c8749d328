/*
 * Builds the snowy arena and the two templates its balls come from. The match gets the ball
 * template, which InitPlayer instantiates for each hand and the control copies for each throw;
 * every ball in turn carries the burst template for its end. Both templates are function-local
 * statics, created on first use and shared from then on.
 */
#include "minigames/snowball/ThrowSnowballScene.h"

#include <string>

#include "shared/party/ArenaShell.h"
#include "shared/party/BodyTemplate.h"
#include "shared/party/MatchScaffold.h"
#include "shared/scenes/SceneKit.h"
#include "engine/core/GameObject.h"
#include "minigames/MiniGameModule.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "minigames/snowball/Snowball.h"
#include "minigames/snowball/ThrowSnowballMiniGame.h"

using namespace engine;
using scenekit::Hex;
using scenekit::Visual;

namespace MiniGame::ThrowSnowball {
namespace {

// Used for both the trigger and the visible sphere, so what is seen is what hits.
constexpr float kBallRadius = 0.14f;

// Grows and fades out in a third of a second, then goes.
class SnowBurst : public Component {
public:
    void Update() override {
        _age += Time::deltaTime();
        // Scale runs from 0.4 at birth to about 1.6 at 0.3 s, when the object is destroyed.
        transform()->setLocalScale(Vector3::one() * (0.4f + _age * 4.0f));
        if (_age > 0.3f) Object::Destroy(gameObject());
    }

private:
    float _age = 0.0f;
};

// Makes a ball fit to be carried. Snowball::Throw later switches the kinematic flag off, while
// gravity stays off, so a thrown ball keeps its height.
GameObject* BuildBall(Transform* parent) {
    GameObject* go = GameObject::Create("Snowball", parent);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->setIsKinematic(true);
    rb->setUseGravity(false);
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->setRadius(kBallRadius);
    // As a trigger the ball reports overlaps to OnTriggerEnter without pushing the figures it
    // meets.
    sphere->setIsTrigger(true);
    GameObject* mesh = Visual("Mesh", go->transform(), Mesh::Sphere(kBallRadius, 14, 10), Hex("#FFFFFF"), Vector3::zero(), true);
    auto* ball = go->AddComponent<Snowball>();
    // SetColor needs this renderer, and without it logs an error and leaves the ball as it is.
    ball->_mesh = mesh->GetComponent<MeshRenderer>();
    ball->_burstPrefab = SnowBurstTemplate();
    return go;
}

GameObject* BuildBurst(Transform* parent) {
    GameObject* go = GameObject::Create("SnowBurst", parent);
    auto puff = Mesh::Sphere(0.12f, 10, 6);
    const Vector3 bits[5] = {{0, 0, 0}, {0.15f, 0.05f, 0}, {-0.12f, 0.08f, 0.05f}, {0.02f, 0.15f, -0.1f}, {0, -0.06f, 0.14f}};
    // The five puffs are children of one root, so SnowBurst spreads them apart as it scales the
    // root.
    for (const Vector3& b : bits) Visual("Puff", go->transform(), puff, Hex("#F4FAFF"), b, false);
    go->AddComponent<SnowBurst>();
    return go;
}

void BuildSnow() {
    GameObject* snow = GameObject::Create("Snow");
    const float side = content::party::ARENA_SHELL_HALF_SIZE * 2.0f;
    // The sheet is 0.04 thick around y = 0.03, so its top is at 0.05. MARKER_HEIGHT, 0.07, has to
    // stay above that or the seat markers vanish under the snow.
    Visual("SnowField", snow->transform(), Mesh::RoundedBox({side, 0.04f, side}, 0.02f), Hex("#E4EFFA"), {0, 0.03f, 0}, false);
    // Heaps on the grass around the yard.
    auto heap = Mesh::Sphere(1.0f, 16, 10);
    const struct { float x, z, s; } heaps[] = {{-9.5f, 1.0f, 0.8f}, {-10.5f, 5.0f, 1.0f}, {9.5f, 0.5f, 0.9f},
                                               {10.5f, 5.5f, 0.7f}, {-4.0f, 10.5f, 1.0f}, {4.5f, 11.0f, 0.8f}};
    for (const auto& h : heaps) {
        // The centre is sunk by 0.35, so just a cap shows: a heap of size 1 is 0.7 high above its
        // centre and rises 0.35 over y = 0, the smallest, 0.7, about 0.14.
        GameObject* g = Visual("Heap", snow->transform(), heap, Hex("#FFFFFF"), {h.x, -0.35f, h.z}, true);
        g->transform()->setLocalScale({h.s * 1.3f, h.s * 0.7f, h.s});
    }
}

void BuildMatch(Camera* camera) {
    GameObject* root = content::party::BuildMatchScaffold("ThrowSnowballMiniGame", content::party::ArenaShellSpawnPoints(),
                                                          {.camera = camera, .playSpace = content::party::ArenaShellPlaySpace()})
                           .root;
    auto* game = root->AddComponent<ThrowSnowballMiniGame>();
    // InitPlayer logs an error and leaves the hands empty when this is not set.
    game->_snowballPrefab = SnowballTemplate();
    game->_playerAnimator = content::party::FigureAnimatorController();
}

}  // namespace

const Prefab& SnowballTemplate() {
    // The builder is handed over as a function, so each instance is assembled anew under the
    // parent it is given.
    static const Prefab prefab("Snowball", [](Transform* parent) { return BuildBall(parent); });
    return prefab;
}

const Prefab& SnowBurstTemplate() {
    static const Prefab prefab("SnowBurst", [](Transform* parent) { return BuildBurst(parent); });
    return prefab;
}

}  // namespace MiniGame::ThrowSnowball

void BuildThrowSnowballScene(Scene&) {
    // The shell comes first, since it supplies the camera that BuildMatch passes to the scaffold.
    Camera* camera = content::party::BuildArenaShell();
    MiniGame::ThrowSnowball::BuildSnow();
    MiniGame::ThrowSnowball::BuildMatch(camera);
}

// The game overrides CreateAutoplayBrain itself: its brains need the game's own pieces.
MiniGameModule ThrowSnowballModule() {
    return {.name = "ThrowSnowball",
            .buildScene = &BuildThrowSnowballScene,
            .controlType = UserControlType::JOYSTICK,
            .spawnPoints = 4,
            .autoplayBrain = {}};
}
