/*
 * Gathers the maze's renderers by the material they share, bakes each group into one mesh in this
 * object's space and switches the source renderers off. The spawner has to build first, since the
 * pieces must exist to be found. Collecting ends before the first merged object is created, so a
 * merged renderer is not gathered itself.
 */
#include "minigames/maze/MazeMeshMerge.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "minigames/maze/MazeSpawner.h"

using namespace engine;

namespace MiniGame::Maze {

void MazeMeshMerge::Start() {
    if (auto* spawner = GetComponent<MazeSpawner>()) spawner->Build();
    struct Group {
        std::vector<Mesh::Part> parts;
        ShadowCastingMode shadows = ShadowCastingMode::On;
    };
    std::map<Material*, Group> groups;
    std::map<Material*, std::shared_ptr<Material>> materials;
    const Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    for (MeshRenderer* r : GetComponentsInChildren<MeshRenderer>(false)) {
        auto* filter = r->GetComponent<MeshFilter>();
        const auto& material = r->sharedMaterial();
        // A group is drawn with a single material, so a piece with several is left out and keeps
        // its own renderer on.
        if (!filter || !filter->sharedMesh() || !material || r->sharedMaterials().size() != 1) continue;
        Group& g = groups[material.get()];
        g.parts.push_back({filter->sharedMesh(), toLocal * r->transform()->localToWorldMatrix()});
        g.shadows = r->shadowCastingMode;
        materials[material.get()] = material;
        r->setEnabled(false);
    }
    for (auto& [key, g] : groups) {
        GameObject* go = GameObject::Create("Merged", transform());
        go->AddComponent<MeshFilter>(Mesh::Combine(g.parts, false));
        go->AddComponent<MeshRenderer>(materials[key])->shadowCastingMode = g.shadows;
        ++_merged;
    }
}

}  // namespace MiniGame::Maze
