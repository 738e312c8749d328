// The little bursts where a knife lands: a bright spark where it strikes a stuck knife, a puff of
// wood chips where it sticks. Each plays once and removes itself.
#include <cmath>
#include <string>

#include "minigames/knife/KnifesHitContent.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace content::knife {

// The name must match the event that Controller puts at the end of the clip; that event is what
// removes the burst.
void HitEffect::Awake() {
    BindOperation("OnEffectEnd", [this] { Object::Destroy(gameObject()); });
}

namespace {

// One row describes a whole burst. Controller and Build both read it, so the animated paths and
// the objects they move agree in number and name.
struct Look {
    const char* name;
    int bits;
    float flash;   // flash radius at its largest
    float reach;   // how far the bits fly
    float seconds;
    float bitSize;
    const char* colorA;
    const char* colorB;
};
constexpr Look kSpark{"Spark", 8, 0.7f, 2.0f, 0.32f, 0.34f, "#FFFFFF", "#FFD23F"};
constexpr Look kChips{"Chips", 6, 0.35f, 1.1f, 0.35f, 0.2f, "#FFF1D6", "#FF8A3D"};

// Spreads the bits evenly round a circle, with a height that waves three times per turn. With 8
// bits, bit 2 is at 90 degrees and gives (0, -0.5, 1); with 6 bits the wave is sampled at
// multiples of 180 degrees, so the chips fly level. The result is not unit length.
Vector3 BitDirection(const Look& look, int i) {
    const float a = (360.0f / static_cast<float>(look.bits)) * static_cast<float>(i) * Mathf::Deg2Rad;
    return {std::cos(a), 0.5f * std::sin(a * 3.0f), std::sin(a)};
}

std::shared_ptr<AnimatorController> Controller(const Look& look) {
    auto clip = AnimationClip::Create(look.name);
    const float f = look.flash;
    // The flash mesh has radius 1, so the scale is the radius. It peaks at 0.05 seconds and is
    // gone by 0.14, well before the bits.
    clip->SetScaleKeys("Flash", {{0, {0.3f, 0.3f, 0.3f}}, {0.05f, {f, f, f}}, {0.14f, {0, 0, 0}}});
    for (int i = 0; i < look.bits; ++i) {
        const std::string path = "Bit" + std::to_string(i);
        const Vector3 d = BitDirection(look, i);
        clip->SetPositionKeys(path, {{0, d * 0.15f}, {look.seconds, d * look.reach}}, CurveInterpolation::Smooth);
        clip->SetScaleKeys(path, {{0, {1, 1, 1}}, {look.seconds, {0, 0, 0}}});
    }
    // Placed at the clip's full length, when the bits have shrunk to nothing, so removing the
    // object is not seen.
    clip->AddEvent(look.seconds, "OnEffectEnd");
    clip->setLength(look.seconds);
    auto c = std::make_shared<AnimatorController>(look.name);
    c->AddState(look.name, clip, false);
    return c;
}

GameObject* Build(const Look& look, const std::shared_ptr<AnimatorController>& ctrl, Transform* parent) {
    // Both looks use the same sphere, so it can be static here; the bit mesh and the materials
    // depend on the look and are made for each burst.
    static const auto flashMesh = Mesh::Sphere(1.0f, 12, 8);
    const auto bitMesh = Mesh::Box({look.bitSize, look.bitSize, look.bitSize});
    const auto a = Material::Create(Color::FromHex(look.colorA).value_or(Color::white()));
    const auto b = Material::Create(Color::FromHex(look.colorB).value_or(Color::white()));
    GameObject* root = GameObject::Create(look.name, parent);
    root->AddComponent<Animator>()->setRuntimeAnimatorController(ctrl);
    root->AddComponent<HitEffect>();
    GameObject* flash = GameObject::Create("Flash", root->transform());
    // The starting scale here and the bit positions below equal the clip's keys at time 0, so the
    // burst looks right even before the animator first writes to it.
    flash->transform()->setLocalScale({0.3f, 0.3f, 0.3f});
    flash->AddComponent<MeshFilter>(flashMesh);
    flash->AddComponent<MeshRenderer>(a)->shadowCastingMode = ShadowCastingMode::Off;
    for (int i = 0; i < look.bits; ++i) {
        GameObject* bit = GameObject::Create("Bit" + std::to_string(i), root->transform());
        bit->transform()->setLocalPosition(BitDirection(look, i) * 0.15f);
        bit->transform()->setLocalEulerAngles({30.0f * static_cast<float>(i), 45, 0});
        bit->AddComponent<MeshFilter>(bitMesh);
        bit->AddComponent<MeshRenderer>(i % 2 ? b : a)->shadowCastingMode = ShadowCastingMode::Off;
    }
    return root;
}

}  // namespace

const Prefab& SparkTemplate() {
    // The static controller inside the builder is made at the first spark and shared by later
    // ones. Chips has its own in its own builder.
    static const Prefab prefab("Spark", [](Transform* parent) {
        static const auto ctrl = Controller(kSpark);
        return Build(kSpark, ctrl, parent);
    });
    return prefab;
}

const Prefab& ChipsTemplate() {
    static const Prefab prefab("Chips", [](Transform* parent) {
        static const auto ctrl = Controller(kChips);
        return Build(kChips, ctrl, parent);
    });
    return prefab;
}

}  // namespace content::knife
