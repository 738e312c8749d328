#pragma once
// Components that put meshes on screen. A renderer holds one material per sub-mesh slot.
// sharedMaterials() are the materials as assigned (possibly shared with other renderers);
// materials() replaces them, on first access, with copies owned by this renderer, so that
// recolouring one clone of a body never touches another clone or the template.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class ShadowCastingMode { Off, On, ShadowsOnly };

class Renderer : public Component {
public:
    ~Renderer() override;

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> m);
    const std::shared_ptr<Material>& sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> m);
    // Own copies (made once, then reused).
    const std::vector<std::shared_ptr<Material>>& materials();
    // materials()[0]; null when the renderer has no material.
    std::shared_ptr<Material> material();
    // Assigning through these counts as owning them (they are not copied again).
    void setMaterials(std::vector<std::shared_ptr<Material>> m);
    void setMaterial(std::shared_ptr<Material> m);
    bool hasInstancedMaterials() const { return instanced_; }

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    // The mesh to draw and its world matrix; null mesh draws nothing.
    virtual Mesh* renderMesh() const = 0;
    virtual Matrix4x4 renderMatrix() const;
    // World-space bounds of what is drawn.
    Bounds bounds() const;
    bool isVisible() const;
    // Unique to this renderer for the program's life (addresses are reused).
    std::uint64_t serial() const { return serial_; }

    // Every renderer that is active and enabled, in enable order.
    static const std::vector<Renderer*>& all();

    // Registration happens here: subclasses that override these must call them.
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    bool instanced_ = false;
    int registryIndex_ = -1;
    std::uint64_t serial_ = NewStamp();
};

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> m) : mesh_(std::move(m)) {}
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void setSharedMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }

private:
    std::shared_ptr<Mesh> mesh_;
};

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> m) { setSharedMaterial(std::move(m)); }
    Mesh* renderMesh() const override;
};

// A new object with a MeshFilter and a MeshRenderer of a default-sized primitive and a new
// "Toon" material of that colour. No collider: physics adds its own.
GameObject* CreatePrimitive(PrimitiveType type, const std::string& name = "Primitive",
                            Color color = Color::white(), Transform* parent = nullptr);

}  // namespace engine
