/*
 * Builds the knife and the target in code, along with the meshes they need and the positions where
 * players start. The two template functions return static prefabs whose builders assemble a new
 * object on each instantiation, while meshes and most materials are function statics made once and
 * shared by the copies. The mesh helpers append separate vertices for each face, then recalculate
 * normals, so edges stay hard. A knife leaves here in its held state, kinematic and without
 * gravity, and Knife::Throw sets it moving.
 */
#include <cmath>
#include <vector>

#include "minigames/knife/KnifesHitContent.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "minigames/knife/Knife.h"
#include "minigames/knife/Target.h"
#include "shared/scenes/SceneKit.h"

using namespace engine;

namespace content::knife {
namespace {

using scenekit::Hex;

// A flat outline in the y-z plane (counter-clockwise seen from +x), extruded to thickness along x;
// every face gets its own vertices so the toon bands stay crisp.
std::shared_ptr<Mesh> Extruded(const std::vector<Vector2>& outline, float thickness) {
    auto mesh = std::make_shared<Mesh>();
    mesh->submeshes.emplace_back();
    auto& tris = mesh->submeshes[0];
    const float h = thickness * 0.5f;
    // Adds one polygon as a fan from its first point: five points give triangles 0-1-2, 0-2-3 and
    // 0-3-4. A fan fills the shape correctly only if the outline is convex, as the blade's is.
    auto face = [&](const std::vector<Vector3>& pts) {
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        for (const Vector3& p : pts) mesh->vertices.push_back(p);
        for (std::uint32_t i = 1; i + 1 < pts.size(); ++i) {
            tris.push_back(base);
            tris.push_back(base + i);
            tris.push_back(base + i + 1);
        }
    };
    std::vector<Vector3> front, back;
    for (const Vector2& p : outline) front.push_back({h, p.x, p.y});
    // Walking the outline backwards reverses the winding, so this side faces -x.
    for (auto it = outline.rbegin(); it != outline.rend(); ++it) back.push_back({-h, it->x, it->y});
    face(front);
    face(back);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        // The modulo joins the last point to the first and closes the rim. A five-point outline
        // ends with 30 vertices: 5 for each flat side and 4 for each of the 5 edges.
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        face({{-h, a.x, a.y}, {-h, b.x, b.y}, {h, b.x, b.y}, {h, a.x, a.y}});
    }
    mesh->RecalculateNormals();
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<Mesh> KnifeMesh() {
    // Sub-meshes: 0 handle and pommel (the owner's colour), 1 guard, 2 blade. Pivot at the grip.
    auto grip = Mesh::Combine(
        {{Mesh::Capsule(0.05f, 0.36f, 10, 3), Matrix4x4::TRS({0, 0, -0.03f}, Quaternion::Euler(90, 0, 0), Vector3::one())},
         {Mesh::Sphere(0.065f, 10, 6), Matrix4x4::TRS({0, 0, -0.22f}, Quaternion::identity(), Vector3::one())}},
        false);
    auto guard = Mesh::RoundedBox({0.07f, 0.26f, 0.06f}, 0.02f, 1);
    // A broad blade with a clipped point, the edge on the +y side.
    auto blade = Extruded({{-0.065f, 0.16f}, {0.075f, 0.16f}, {0.075f, 0.50f}, {0.0f, 0.68f}, {-0.065f, 0.56f}}, 0.03f);
    // The last argument is true here to keep three sub-meshes apart, and false above to merge
    // handle and pommel into one. The guard's centre at z 0.15 with a depth of 0.06 makes it reach
    // 0.18, past the blade's start at 0.16, so no gap shows.
    return Mesh::Combine({{grip, Matrix4x4::identity()},
                          {guard, Matrix4x4::TRS({0, 0, 0.15f}, Quaternion::identity(), Vector3::one())},
                          {blade, Matrix4x4::identity()}},
                         true);
}

GameObject* BuildKnife(Transform* parent) {
    static const auto mesh = KnifeMesh();
    static const auto handle = Material::Create(Color::white());
    static const auto guard = Material::Create(Hex("#2B2A5C"));
    static const auto steel = [] {
        auto m = Material::Create(Hex("#E4E9F4"));
        m->SetFloat("_ShnIntense", 0.6f);
        return m;
    }();

    GameObject* go = GameObject::Create("Knife", parent);
    // The knife stays on this layer while held; Throw moves it to Default and Drop brings it back.
    go->setLayer(LayerMask::NameToLayer("OnlyGround"));
    auto* body = go->AddComponent<Rigidbody>();
    body->setMass(0.4f);
    body->setIsKinematic(true);
    body->setUseGravity(false);
    // Sweeps the body's path between physics steps, so that a thin, fast knife does not pass
    // through what it should hit.
    body->setCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    auto* box = go->AddComponent<BoxCollider>();
    // Round the blade and the guard: a knife glancing past a stuck knife's handle flies on.
    box->setCenter({0, 0, 0.34f});
    // Centred at z 0.34, the box runs from 0 to 0.68, exactly to the blade's tip, and leaves the
    // handle behind z 0 uncovered.
    box->setSize({0.1f, 0.15f, 0.68f});
    // Knocked-off knives stop soon on the sand instead of skating away.
    PhysicMaterial m;
    m.dynamicFriction = m.staticFriction = 1.2f;
    // Maximum takes the higher friction of the two surfaces, so slippery ground cannot lower the
    // 1.2.
    m.frictionCombine = PhysicMaterialCombine::Maximum;
    box->setMaterial(m);
    go->AddComponent<MeshFilter>(mesh);
    auto* renderer = go->AddComponent<MeshRenderer>();
    // The order must follow KnifeMesh's sub-meshes. The handle comes first because that is the
    // part that takes the owner's colour.
    renderer->setSharedMaterials({handle, guard, steel});
    // Added after the Rigidbody, which Knife::Awake looks up once and keeps.
    auto* knife = go->AddComponent<MiniGame::KnifesHit::Knife>();
    knife->_mesh = renderer;
    knife->_bounceEffect = SparkTemplate();
    knife->_stickEffect = ChipsTemplate();
    return go;
}

// The target's drum: an upright low-poly cylinder with alternating stripes round the side and
// alternating wedges on top, so its spin reads from any seat.
std::shared_ptr<Mesh> DrumMesh(float radius, float bottom, float top, int sectors) {
    auto mesh = std::make_shared<Mesh>();
    mesh->submeshes.emplace_back();
    auto& tris = mesh->submeshes[0];
    const Color32 sideA = Color32::FromColor(Hex("#FF8A3D")), sideB = Color32::FromColor(Hex("#FFF1D6"));
    const Color32 topA = Color32::FromColor(Hex("#FFF1D6")), topB = Color32::FromColor(Hex("#FF6B5E"));
    // Each quad has its own four vertices, so neighbouring stripes keep their colours without
    // blending at the shared edge.
    auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color32 col) {
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        for (Vector3 p : {a, b, c, d}) {
            mesh->vertices.push_back(p);
            mesh->colors.push_back(col);
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) tris.push_back(base + i);
    };
    // With the 24 sectors used here each spans 15 degrees. The count should be even: an odd one
    // would put two stripes of the same colour side by side where the circle closes.
    const float step = 6.2831853f / static_cast<float>(sectors);
    for (int i = 0; i < sectors; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        const Vector3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        const Vector3 b0 = d0 * radius + Vector3(0, bottom, 0), b1 = d1 * radius + Vector3(0, bottom, 0);
        const Vector3 t0 = d0 * radius + Vector3(0, top, 0), t1 = d1 * radius + Vector3(0, top, 0);
        // This corner order faces outwards. The underside gets no face.
        quad(b0, t0, t1, b1, i % 2 ? sideA : sideB);
        // Top wedge as a degenerate quad meeting at the centre, lit from above.
        const Vector3 c{0, top, 0};
        // The first triangle, c-t1-t0, is the wedge and faces up; the second has c twice and so no
        // area.
        quad(c, t1, t0, c, i % 2 ? topA : topB);
    }
    mesh->RecalculateNormals();
    mesh->MarkChanged();
    return mesh;
}

void Visual(Transform* parent, const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m,
            Vector3 localPos, bool castShadows = true) {
    GameObject* v = GameObject::Create(name, parent);
    v->transform()->setLocalPosition(localPos);
    v->AddComponent<MeshFilter>(std::move(mesh));
    auto* r = v->AddComponent<MeshRenderer>(std::move(m));
    if (!castShadows) r->shadowCastingMode = ShadowCastingMode::Off;
}

GameObject* BuildTarget(Transform* parent) {
    static const auto drum = DrumMesh(TARGET_RADIUS, 0.35f, 3.95f, 24);
    static const auto white = Material::Create(Color::white());
    static const auto capMesh = Mesh::Cylinder(1.1f, 0.3f, 24);
    static const auto cap = Material::Create(Hex("#7B61FF"));
    static const auto knobMesh = Mesh::Sphere(0.55f, 16, 10);
    // The ring starts 0.3 inside the drum and stands out by 0.1. It uses the drum's 24 segments so
    // that their corners line up.
    static const auto bandMesh = RingMesh(TARGET_RADIUS - 0.3f, TARGET_RADIUS + 0.1f, -0.12f, 0.12f, 24);
    static const auto band = Material::Create(Hex("#5B3F9E"));

    GameObject* go = GameObject::Create("Target", parent);
    auto* body = go->AddComponent<Rigidbody>();
    // Kinematic, so a knife's impact cannot push the target away.
    body->setIsKinematic(true);
    body->setUseGravity(false);
    auto* col = go->AddComponent<CapsuleCollider>();
    col->setRadius(TARGET_RADIUS);
    // Two radii cover the round ends and the extra 2 is a straight side. Centred at 2.17, that
    // side spans y 1.17 to 3.17, so knives flying at WORLD_Y meet an upright wall at the full
    // radius.
    col->setHeight(TARGET_RADIUS * 2.0f + 2.0f);
    col->setCenter({0, MiniGame::KnifesHit::Knife::WORLD_Y, 0});
    go->AddComponent<MiniGame::KnifesHit::Target>()->_rotateSpeed = 100.0f;

    Visual(go->transform(), "Drum", drum, white, Vector3::zero());
    // The bands reach 0.12 up and down from their centres, so this one covers y 0.33 to 0.57 and
    // the next 3.75 to 3.99. That hides the drum's edges at 0.35 and 3.95; move them together with
    // the drum's heights.
    Visual(go->transform(), "BandLow", bandMesh, band, {0, 0.45f, 0});
    Visual(go->transform(), "BandHigh", bandMesh, band, {0, 3.87f, 0});
    // At 0.3 high, the cap centred on 4.1 rests on the drum's top at 3.95. The knob's centre lies
    // just above the cap, so its lower half is sunk into it.
    Visual(go->transform(), "Cap", capMesh, cap, {0, 4.1f, 0});
    Visual(go->transform(), "Knob", knobMesh, cap, {0, 4.3f, 0});
    return go;
}

}  // namespace

// Builds an outer wall, an inner wall and a top for each segment, 12 vertices in all, and leaves
// the underside open. Bottom and top are heights relative to the pivot, so one mesh can be placed
// at several levels.
std::shared_ptr<Mesh> RingMesh(float inner, float outer, float bottom, float top, int segments) {
    auto mesh = std::make_shared<Mesh>();
    mesh->submeshes.emplace_back();
    auto& tris = mesh->submeshes[0];
    auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        for (Vector3 p : {a, b, c, d}) mesh->vertices.push_back(p);
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) tris.push_back(base + i);
    };
    const float step = 6.2831853f / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        const Vector3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        const Vector3 lo{0, bottom, 0}, hi{0, top, 0};
        quad(d0 * outer + lo, d0 * outer + hi, d1 * outer + hi, d1 * outer + lo);
        // Runs from d1 back to d0, the reverse of the outer wall, so that this wall faces the
        // axis.
        quad(d1 * inner + lo, d1 * inner + hi, d0 * inner + hi, d0 * inner + lo);
        quad(d0 * inner + hi, d1 * inner + hi, d1 * outer + hi, d0 * outer + hi);
    }
    mesh->RecalculateNormals();
    mesh->MarkChanged();
    return mesh;
}

Vector3 SpawnPoint(int seat) {
    // Seats 1..4 sit bottom-left, bottom-right, top-right, top-left of the screen; the camera looks
    // along +z, so bottom is -z. Each stands a little off the screen's middle line, clear of its
    // corner block.
    static constexpr float kSide[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const int i = ((seat % 4) + 4) % 4;
    // The angle is converted to radians and measured from the z axis, hence sine for x and cosine
    // for z: a small angle stays near the screen's middle line. The point lies SPAWN_RADIUS from
    // the origin, at height 0.
    const float a = SPAWN_ANGLE * 0.017453293f;
    return {kSide[i][0] * SPAWN_RADIUS * std::sin(a), 0.0f, kSide[i][1] * SPAWN_RADIUS * std::cos(a)};
}

const Prefab& KnifeTemplate() {
    // Nothing is built until the prefab is first instantiated; the returned reference stays valid
    // because the prefab is static.
    static const Prefab prefab("Knife", [](Transform* parent) { return BuildKnife(parent); });
    return prefab;
}

const Prefab& TargetTemplate() {
    static const Prefab prefab("Target", [](Transform* parent) { return BuildTarget(parent); });
    return prefab;
}

}  // namespace content::knife
