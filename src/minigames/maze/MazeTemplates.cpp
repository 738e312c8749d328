// The maze's building blocks.
#include "shared/scenes/SceneKit.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "minigames/maze/MazeContent.h"

using namespace engine;

namespace content::maze {
namespace {

using scenekit::Hex;

// The materials and meshes that all pieces share. MazeMeshMerge groups by material pointer, so a
// material made per piece would leave it nothing to merge.
struct Looks {
    std::shared_ptr<Material> tile = Material::Create(Hex("#F6E2B3"));
    std::shared_ptr<Material> wall = Material::Create(Hex("#7B61FF"));
    std::shared_ptr<Material> cap = Material::Create(Hex("#A996FF"));
    std::shared_ptr<Material> pillar = Material::Create(Hex("#5B3F9E"));
    std::shared_ptr<Mesh> tileMesh = Mesh::RoundedBox({CELL, 0.2f, CELL}, 0.08f);
    // The extra 0.2 equals the spawner's GAP, so walls in a row meet across the gap instead of
    // leaving a slit.
    std::shared_ptr<Mesh> wallMesh = Mesh::RoundedBox({CELL + 0.2f, WALL_HEIGHT, WALL_THICKNESS}, 0.1f);
    std::shared_ptr<Mesh> capMesh = Mesh::RoundedBox({CELL + 0.25f, 0.12f, WALL_THICKNESS + 0.1f}, 0.05f);
    std::shared_ptr<Mesh> pillarMesh = Mesh::RoundedBox({0.7f, WALL_HEIGHT + 0.25f, 0.7f}, 0.14f);
};

// Created on first use rather than at program start, then kept, so every piece built gets the same
// pointers.
const Looks& L() {
    static const Looks looks;
    return looks;
}

GameObject* Shape(const char* name, Transform* parent, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& m,
                  Vector3 localPos, bool shadows = true) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->setLocalPosition(localPos);
    go->AddComponent<MeshFilter>(mesh);
    auto* r = go->AddComponent<MeshRenderer>(m);
    if (!shadows) r->shadowCastingMode = ShadowCastingMode::Off;
    return go;
}

GameObject* BuildFloor(Transform* parent) {
    GameObject* root = GameObject::Create("Floor", parent);
    // The tile is 0.2 thick, so lowering its centre by 0.1 puts the top face at y = 0, the height
    // CellCenter returns.
    Shape("Tile", root->transform(), L().tileMesh, L().tile, {0, -0.1f, 0}, false);
    return root;
}

GameObject* BuildWall(Transform* parent) {
    GameObject* root = GameObject::Create("Wall", parent);
    // The root sits at half height because block and collider are centred on it. MazeSpawner adds
    // this position to each wall it places; without it the lower half would sink below the floor.
    root->transform()->setPosition({0, WALL_HEIGHT * 0.5f, 0});
    root->setLayer(LayerMask::NameToLayer("Ground"));
    root->AddComponent<BoxCollider>()->setSize({CELL + 0.2f, WALL_HEIGHT, WALL_THICKNESS});
    Shape("Block", root->transform(), L().wallMesh, L().wall, Vector3::zero());
    // Centred on the wall's top edge, so half of its 0.12 thickness, 0.06, shows above the block.
    // It has no collider of its own.
    Shape("Cap", root->transform(), L().capMesh, L().cap, {0, WALL_HEIGHT * 0.5f, 0});
    return root;
}

GameObject* BuildPillar(Transform* parent) {
    GameObject* root = GameObject::Create("Pillar", parent);
    root->setLayer(LayerMask::NameToLayer("Ground"));
    auto* box = root->AddComponent<BoxCollider>();
    box->setSize({0.7f, WALL_HEIGHT + 0.25f, 0.7f});
    // Pillars are placed without their own position being added, so the root stays at floor level
    // and the collider and post are raised instead. A height set on the root, as for walls, would
    // be lost.
    box->setCenter({0, (WALL_HEIGHT + 0.25f) * 0.5f, 0});
    Shape("Post", root->transform(), L().pillarMesh, L().pillar, {0, (WALL_HEIGHT + 0.25f) * 0.5f, 0});
    return root;
}

}  // namespace

// This and the two below return a reference to a function-local static, so it stays valid after
// the call and repeated calls give the same prefab.
const Prefab& FloorTemplate() {
    static const Prefab prefab("Floor", [](Transform* parent) { return BuildFloor(parent); });
    return prefab;
}

const Prefab& WallTemplate() {
    static const Prefab prefab("Wall", [](Transform* parent) { return BuildWall(parent); });
    return prefab;
}

const Prefab& PillarTemplate() {
    static const Prefab prefab("Pillar", [](Transform* parent) { return BuildPillar(parent); });
    return prefab;
}

}  // namespace content::maze
