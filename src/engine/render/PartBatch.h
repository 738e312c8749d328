#pragma once
// Many small parts in one draw. A figure is twenty parts of a few hundred triangles, and the
// software renderer pays more for each draw's state than for the vertices: parts that move are
// placed in the world here, on the CPU, and drawn together. The same part is always placed the
// same way, so it comes out the same whichever batch it is in.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/gl/DynamicBuffer.h"

namespace engine {

class Material;
class Mesh;

// Parts of more vertices than this draw alone.
inline constexpr std::size_t kBatchedVertices = 1200;

// Parts drawn with the mesh shaders: world position, normal, uv and colour. The part's material
// colour goes into its vertices, so one material (with white for its colour) draws them all.
class PartBatch {
public:
    // What two parts must share to be drawn together (shader, queue, every property but the
    // colour, shadows received); 0 for a part that must draw alone (transparent, textured, cut
    // out, too large, without normals).
    static std::uint64_t KeyOf(const Material& m, const Mesh& mesh, const void* shader, bool receivesShadows);

    void Add(const Mesh& mesh, int submesh, const Matrix4x4& model, Color color);
    bool empty() const { return indices_.empty(); }
    int triangles() const { return static_cast<int>(indices_.size() / 3); }
    // Uploads and draws with whatever program and uniforms are set (model matrix identity),
    // front faces clockwise, then empties.
    void Draw();
    void Release() { buffer_.Release(); }

private:
    struct Vertex {
        float p[3];
        float n[3];
        float uv[2];
        std::uint8_t c[4];
    };
    gl::DynamicBuffer buffer_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

// Shadow casters: positions only, for the depth pass.
class CasterBatch {
public:
    void Add(const Mesh& mesh, int submeshes, const Matrix4x4& model);
    bool empty() const { return indices_.empty(); }
    int triangles() const { return static_cast<int>(indices_.size() / 3); }
    void Draw();
    void Release() { buffer_.Release(); }

private:
    gl::DynamicBuffer buffer_;
    std::vector<Vector3> positions_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
