/*
 * Builds the burst shown where a ball breaks and lets its own animation end it. BuildBurst creates
 * a flash and five bits under a root that carries the Animator and BallBurst; the clip moves them
 * by child name and finally raises OnBurstEnd, which destroys the root. The controller, meshes and
 * materials are static and shared by all bursts.
 */
#include "minigames/cannons/BallBurst.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace content::cannons {
namespace {

constexpr int kBits = 5;

// Spreads the bits 72 degrees apart and lifts odd ones higher: bit 0 points to (1, 0.35, 0), while
// bit 1 sits at 72 degrees with a height of 0.6.
Vector3 BitDirection(int i) {
    const float a = (360.0f / kBits) * static_cast<float>(i) * Mathf::Deg2Rad;
    return {std::cos(a), 0.35f + 0.25f * static_cast<float>(i % 2), std::sin(a)};
}

std::shared_ptr<AnimatorController> BurstController() {
    static const auto ctrl = [] {
        auto clip = AnimationClip::Create("burst");
        clip->SetScaleKeys("Flash", {{0, {0.3f, 0.3f, 0.3f}}, {0.06f, {1.1f, 1.1f, 1.1f}}, {0.16f, {0, 0, 0}}});
        for (int i = 0; i < kBits; ++i) {
            // These paths must match the child names given in BuildBurst, or the clip has nothing
            // to move.
            const std::string path = "Bit" + std::to_string(i);
            const Vector3 d = BitDirection(i);
            // Each bit flies from 0.2 to 1.4 times its direction while shrinking to nothing, so
            // nothing visible is left when the root is destroyed.
            clip->SetPositionKeys(path, {{0, d * 0.2f}, {BURST_SECONDS, d * 1.4f}}, CurveInterpolation::Smooth);
            clip->SetScaleKeys(path, {{0, {1, 1, 1}}, {BURST_SECONDS, {0, 0, 0}}});
        }
        clip->AddEvent(BURST_SECONDS, "OnBurstEnd");
        clip->setLength(BURST_SECONDS);
        auto c = std::make_shared<AnimatorController>("BallBurst");
        c->AddState("burst", clip, false);
        return c;
    }();
    return ctrl;
}

GameObject* BuildBurst(Transform* parent) {
    static const auto flashMesh = Mesh::Sphere(0.3f, 14, 10);
    static const auto bitMesh = Mesh::Sphere(0.11f, 8, 6);
    static const auto white = Material::Create(Color::white());
    static const auto sun = Material::Create(Color::FromHex("#FFD23F").value_or(Color::white()));
    GameObject* root = GameObject::Create("Burst", parent);
    root->AddComponent<Animator>()->setRuntimeAnimatorController(BurstController());
    root->AddComponent<BallBurst>();
    GameObject* flash = GameObject::Create("Flash", root->transform());
    flash->AddComponent<MeshFilter>(flashMesh);
    flash->AddComponent<MeshRenderer>(white)->shadowCastingMode = ShadowCastingMode::Off;
    for (int i = 0; i < kBits; ++i) {
        GameObject* bit = GameObject::Create("Bit" + std::to_string(i), root->transform());
        // The same place as the clip's first key, so a bit does not jump when the animation
        // starts.
        bit->transform()->setLocalPosition(BitDirection(i) * 0.2f);
        bit->AddComponent<MeshFilter>(bitMesh);
        bit->AddComponent<MeshRenderer>(i % 2 ? sun : white)->shadowCastingMode = ShadowCastingMode::Off;
    }
    return root;
}

}  // namespace

void BallBurst::Awake() {
    // The name has to equal the clip's event; without this binding finished bursts would stay in
    // the scene.
    BindOperation("OnBurstEnd", [this] { Object::Destroy(gameObject()); });
}

const Prefab& BallBurstTemplate() {
    static const Prefab prefab("Burst", [](Transform* parent) { return BuildBurst(parent); });
    return prefab;
}

}  // namespace content::cannons
