/*
 * Builds the walking body and the jointed figure as object trees in code and hands both to the
 * match core as prefabs. The body is one upright capsule with a ground marker; the figure is a
 * tree of limbs, built from the hips outward because a limb joins itself to the Rigidbody already
 * on its parent. Meshes and materials come from one shared set. The object names are part of the
 * contract: the animation clips find limbs by the paths in limbs, so renaming one here breaks its
 * clips.
 */
#include "shared/party/BodyTemplate.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "party/Player.h"
#include "party/Ragdoll.h"
#include "party/data/PlayersData.h"

using namespace engine;

namespace content::party {
namespace {

// Radius of the upper arm; the forearm takes 0.92 of it, about 0.078. Legs have their own radii.
constexpr float kLimbRadius = 0.085f;

// Meshes and materials that figures and bodies share. The limb sizes repeat the collider sizes in
// BuildFigure, so change both together or the visible shape and the physical one drift apart. A
// colour that fails to parse falls back to plain white or black.
struct Looks {
    std::shared_ptr<Material> skin = Material::Create(Color::FromHex("#F3EEE4").value_or(Color::white()));
    std::shared_ptr<Material> shirt = Material::Create(Color::FromHex("#DAD6F0").value_or(Color::white()));
    std::shared_ptr<Material> eyes = Material::Create(Color::FromHex("#2B2A5C").value_or(Color::black()));
    std::shared_ptr<Material> marker = Material::Create(Color::white(), "Toon/Transparent");
    std::shared_ptr<Mesh> head = Mesh::Sphere(0.18f, 20, 14);
    std::shared_ptr<Mesh> eye = Mesh::Sphere(0.03f, 8, 6);
    std::shared_ptr<Mesh> torso = Mesh::Capsule(0.21f, 0.55f, 20, 6);
    std::shared_ptr<Mesh> hips = Mesh::Capsule(0.17f, 0.36f, 16, 6);
    std::shared_ptr<Mesh> upper = Mesh::Capsule(kLimbRadius, 0.36f, 12, 4);
    std::shared_ptr<Mesh> thigh = Mesh::Capsule(0.095f, 0.44f, 12, 4);
    std::shared_ptr<Mesh> shin = Mesh::Capsule(0.09f, 0.44f, 12, 4);
    std::shared_ptr<Mesh> lower = Mesh::Capsule(kLimbRadius * 0.92f, 0.36f, 12, 4);
    std::shared_ptr<Mesh> disc = Mesh::Cylinder(0.55f, 0.02f, 32);
    // Seat symbols on the marker, in front of the feet.
    std::shared_ptr<Mesh> circle = Mesh::Cylinder(0.1f, 0.03f, 24);
    std::shared_ptr<Mesh> square = Mesh::Box({0.17f, 0.03f, 0.17f});
    // A cylinder with three sides is a flat triangular prism.
    std::shared_ptr<Mesh> triangle = Mesh::Cylinder(0.12f, 0.03f, 3);
    std::shared_ptr<Material> symbol = Material::Create(Color::white());
};

// Built on the first call and kept until the program ends, so nothing is created while globals are
// still being initialised.
const Looks& L() {
    static const Looks looks;
    return looks;
}

// Puts a shape on its own child object without a collider, so it can be shifted or turned without
// moving the limb's pivot or its physics.
void Visual(Transform* parent, const char* name, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& m,
            Vector3 localPos, Vector3 euler = Vector3::zero()) {
    GameObject* v = GameObject::Create(name, parent);
    v->transform()->setLocalPosition(localPos);
    v->transform()->setLocalEulerAngles(euler);
    v->AddComponent<MeshFilter>(mesh);
    v->AddComponent<MeshRenderer>(m);
}

// How far a limb turns on its joint, in degrees. The joint bends about the figure's right axis: a
// positive bend swings a hanging limb's end backward (toward -z) and tips an upright one (torso,
// head) forward. Side tilts it about the forward axis (both ways), turn about its own length.
struct Bend {
    float low = -20.0f, high = 70.0f, side = 40.0f, turn = 40.0f;
};

// Hips and shoulders swing mostly forward, elbows fold only forward, knees only backward; a
// forearm or shin barely tilts sideways.
constexpr Bend kTorsoBend{-25.0f, 50.0f, 25.0f, 30.0f};
constexpr Bend kHeadBend{-35.0f, 40.0f, 30.0f, 50.0f};
// By the sign rule above, -90 points a hanging arm straight ahead and -165 takes it almost
// overhead.
constexpr Bend kShoulderBend{-165.0f, 50.0f, 80.0f, 40.0f};
constexpr Bend kElbowBend{-145.0f, 3.0f, 10.0f, 20.0f};
constexpr Bend kHipBend{-100.0f, 30.0f, 30.0f, 20.0f};
// Opposite in sign to the elbow: the shin folds back up to 140 degrees, and the 3 degrees the
// other way leave a little slack at the straight leg.
constexpr Bend kKneeBend{-3.0f, 140.0f, 8.0f, 10.0f};

// A limb: its pivot sits at the joint with its parent; the shape hangs along -y by default.
GameObject* Limb(const char* name, Transform* parent, Vector3 localPos, float mass, const Bend& bend = {}) {
    // The body starts kinematic, so the pose comes from the transforms and not from forces; the
    // joint's limits matter once the limb is made dynamic.
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->setLocalPosition(localPos);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->setMass(mass);
    rb->setIsKinematic(true);
    rb->setAngularDrag(0.5f);
    if (parent) {
        // Looks just one level up. The parent needs its Rigidbody before this call, otherwise the
        // limb gets no joint, as with the hips under the figure's root.
        if (auto* parentBody = parent->gameObject()->GetComponent<Rigidbody>()) {
            auto* j = go->AddComponent<CharacterJoint>();
            j->setConnectedBody(parentBody);
            // The bend is put on the twist axis because twist has separate low and high limits,
            // while a swing has one limit for both directions. A knee's -3 to 140 could not be
            // expressed as a swing.
            j->setAxis(Vector3::right());
            j->setSwingAxis(Vector3::forward());
            j->setLowTwistLimit({bend.low});
            j->setHighTwistLimit({bend.high});
            j->setSwing1Limit({bend.side});
            j->setSwing2Limit({bend.turn});
        }
    }
    return go;
}

// Limbs are round: without rolling resistance a fallen figure rolls and turns its limbs on the
// floor for ever and never comes to rest.
PhysicMaterial LimbMaterial() {
    PhysicMaterial m;
    m.rollingFriction = 0.1f;
    return m;
}

// The centre is measured from the limb's pivot. An upper arm of height 0.36 centred at -0.16 runs
// from 0.02 above the shoulder to -0.34, a little past the elbow at -0.32, so neighbouring shapes
// overlap and leave no gap. Returns the limb so that calls can be chained.
GameObject* Capsule(GameObject* limb, float radius, float height, Vector3 center) {
    auto* c = limb->AddComponent<CapsuleCollider>();
    c->setMaterial(LimbMaterial());
    c->setRadius(radius);
    c->setHeight(height);
    c->setCenter(center);
    return limb;
}

// Heights add up through the pivots, so moving one shifts what hangs from it. For the leg: hips
// 0.92, thigh pivot 0.84, knee 0.42, shin centre 0.22, and half the shin's 0.44 below that puts
// the sole at 0.
GameObject* BuildFigure(Transform* parent) {
    const Looks& k = L();
    GameObject* root = GameObject::Create("Figure", parent);
    // The Animator sits on the root, which is why clip paths start with the hips and leave out
    // "Figure".
    root->AddComponent<Animator>()->setRuntimeAnimatorController(FigureAnimatorController());
    auto* ragdoll = root->AddComponent<Ragdoll>();

    GameObject* hips = Limb("Hips", root->transform(), {0, 0.92f, 0}, 3.0f);
    // Direction 0 lays the capsule along x, across the body; the mesh is turned 90 degrees about z
    // to match it.
    Capsule(hips, 0.17f, 0.36f, {0, 0, 0})->GetComponent<CapsuleCollider>()->setDirection(0);
    Visual(hips->transform(), "HipsMesh", k.hips, k.shirt, {0, 0, 0}, {0, 0, 90});

    GameObject* torso = Limb("Torso", hips->transform(), {0, 0.1f, 0}, 4.0f, kTorsoBend);
    Capsule(torso, 0.21f, 0.55f, {0, 0.25f, 0});
    Visual(torso->transform(), "TorsoMesh", k.torso, k.shirt, {0, 0.25f, 0});

    // Top of the head at ~1.86, so the figure stands about 1.8 tall.
    GameObject* head = Limb("Head", torso->transform(), {0, 0.5f, 0}, 1.5f, kHeadBend);
    auto* hc = head->AddComponent<SphereCollider>();
    hc->setMaterial(LimbMaterial());
    hc->setRadius(0.18f);
    hc->setCenter({0, 0.16f, 0});
    Visual(head->transform(), "HeadMesh", k.head, k.skin, {0, 0.16f, 0});
    // The eyes' centres lie about 0.177 from the head's centre, just inside its 0.18 radius, so
    // they show half sunk on the +z side, the figure's front.
    Visual(head->transform(), "Eye.L", k.eye, k.eyes, {-0.065f, 0.2f, 0.16f});
    Visual(head->transform(), "Eye.R", k.eye, k.eyes, {0.065f, 0.2f, 0.16f});

    for (int side = 0; side < 2; ++side) {
        // Mirrors the x offsets: left is negative, right positive. The bend limits need no
        // mirroring, since side and turn reach equally far both ways.
        const float s = side == 0 ? -1.0f : 1.0f;
        const char* upperName = side == 0 ? "ArmUpper.L" : "ArmUpper.R";
        const char* lowerName = side == 0 ? "ArmLower.L" : "ArmLower.R";
        GameObject* upper = Limb(upperName, torso->transform(), {s * 0.29f, 0.45f, 0}, 1.0f, kShoulderBend);
        Capsule(upper, kLimbRadius, 0.36f, {0, -0.16f, 0});
        Visual(upper->transform(), "Mesh", k.upper, k.shirt, {0, -0.16f, 0});
        GameObject* lower = Limb(lowerName, upper->transform(), {0, -0.32f, 0}, 0.8f, kElbowBend);
        Capsule(lower, kLimbRadius * 0.92f, 0.36f, {0, -0.16f, 0});
        Visual(lower->transform(), "Mesh", k.lower, k.skin, {0, -0.16f, 0});
        if (side == 1) {
            // A bare attach point at the forearm's lower end, with no body of its own, so it
            // follows the arm as a child. It exists on the right side alone, and the Ragdoll gets
            // its pointer here.
            GameObject* hand = GameObject::Create("Hand", lower->transform());
            hand->transform()->setLocalPosition({0, -0.34f, 0.02f});
            ragdoll->_handContainerTr = hand->transform();
        }

        const char* legUpperName = side == 0 ? "LegUpper.L" : "LegUpper.R";
        const char* legLowerName = side == 0 ? "LegLower.L" : "LegLower.R";
        GameObject* thigh = Limb(legUpperName, hips->transform(), {s * 0.11f, -0.08f, 0}, 1.8f, kHipBend);
        Capsule(thigh, 0.095f, 0.44f, {0, -0.2f, 0});
        Visual(thigh->transform(), "Mesh", k.thigh, k.shirt,
               {0, -0.2f, 0});
        GameObject* shin = Limb(legLowerName, thigh->transform(), {0, -0.42f, 0}, 1.2f, kKneeBend);
        Capsule(shin, 0.09f, 0.44f, {0, -0.2f, 0});
        Visual(shin->transform(), "Mesh", k.shin, k.skin, {0, -0.2f, 0});
    }
    return root;
}

// The figure is not made here, so this object has a collider and a marker but no visible person.
GameObject* BuildBody(Transform* parent) {
    const Looks& k = L();
    GameObject* root = GameObject::Create("Player", parent);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->setMass(10.0f);
    // Without this, a bump would tip the capsule over.
    rb->setFreezeRotation(true);
    // Smooths the drawn position between physics steps.
    rb->setInterpolation(RigidbodyInterpolation::Interpolate);
    auto* col = root->AddComponent<CapsuleCollider>();
    col->setRadius(0.3f);
    col->setHeight(1.8f);
    // Half the height, which puts the root's origin at the feet, level with the figure's.
    col->setCenter({0, 0.9f, 0});
    auto* player = root->AddComponent<Player>();

    GameObject* marker = GameObject::Create("GroundMarker", root->transform());
    // Lifts the 0.02 thick disc just clear of the floor, so the two surfaces do not flicker
    // through each other.
    marker->transform()->setLocalPosition({0, 0.015f, 0});
    marker->AddComponent<MeshFilter>(k.disc);
    auto* renderer = marker->AddComponent<MeshRenderer>(k.marker);
    renderer->shadowCastingMode = ShadowCastingMode::Off;
    auto* view = marker->AddComponent<PlayerGroundView>();
    view->_sprite = renderer;
    player->_playerGroundView = view;

    GameObject* symbols = GameObject::Create("Symbols", marker->transform());
    // Inside the disc's 0.55 radius, and high enough that the symbols' tops stand above its
    // surface.
    symbols->transform()->setLocalPosition({0, 0.01f, 0.4f});
    Visual(symbols->transform(), "circle", k.circle, k.symbol, Vector3::zero());
    Visual(symbols->transform(), "square", k.square, k.symbol, Vector3::zero());
    // Pointing away from the figure, toward the camera's side.
    Visual(symbols->transform(), "triangle", k.triangle, k.symbol, Vector3::zero(), {0, 90, 0});
    // Two triangles turned half a circle apart make a six-pointed star. They share a parent so
    // that one switch shows or hides both.
    GameObject* star = GameObject::Create("star", symbols->transform());
    Visual(star->transform(), "Up", k.triangle, k.symbol, Vector3::zero(), {0, 90, 0});
    Visual(star->transform(), "Down", k.triangle, k.symbol, Vector3::zero(), {0, -90, 0});
    // No symbol shows until one is switched on. This touches direct children only, so the star's
    // two halves stay active themselves and appear with their parent.
    for (Transform* t : symbols->transform()->children()) t->gameObject()->SetActive(false);
    return root;
}

}  // namespace

const Prefab& BodyTemplate() {
    // Made on first use and never destroyed before exit, so the returned reference stays valid.
    static const Prefab prefab("Player", [](Transform* parent) { return BuildBody(parent); });
    return prefab;
}

const Prefab& FigureTemplate() {
    static const Prefab prefab("Figure", [](Transform* parent) { return BuildFigure(parent); });
    return prefab;
}

void InstallBodies() {
    PlayersData::SetStandardBody(BodyTemplate());
    Player::SetDefaultFigure(FigureTemplate());
}

}  // namespace content::party
