/*
 * Turns many small mesh parts into one draw by placing their vertices in world space on the CPU
 * and appending them to shared arrays. KeyOf tells which parts may go together, Add collects parts
 * of one key, and Draw uploads, draws and empties the arrays while the GPU buffer stays for the
 * next batch. CasterBatch takes the same path with positions only, so it needs no key.
 */
#include "engine/render/PartBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Scenery.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
}  // namespace

// Hashes property names along with values, so the same number under two names gives two keys. The
// last step sets bit 0, which keeps a real key from being 0, the value for drawing alone: a hash
// ending in 8 ends in 9.
std::uint64_t PartBatch::KeyOf(const Material& m, const Mesh& mesh, const void* shader, bool receivesShadows) {
    if (m.transparent() || mesh.vertices.size() > kBatchedVertices || mesh.normals.size() != mesh.vertices.size()) return 0;
    const Texture* tex = m.mainTexture().get();
    if (tex && tex != Texture2D::white().get()) return 0;
    KeyHash k;
    k << shader << m.renderQueue() << receivesShadows;
    for (const auto& [name, v] : m.floats()) {
        if (name == "_Clipped" && v > 0.0f) return 0;
        k.Bytes(name.data(), name.size());
        k << v;
    }
    for (const auto& [name, c] : m.colors()) {
        k.Bytes(name.data(), name.size());
        k << c.r << c.g << c.b << c.a;
    }
    return k.value() | 1u;
}

void PartBatch::Add(const Mesh& mesh, int submesh, const Matrix4x4& model, Color color) {
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // halves a normal's x. Their length is not restored here.
    const Matrix4x4 normals = model.inverse().transpose();
    // Taken before any vertex is added: with 100 already in, triangle 0, 1, 2 becomes 100, 101,
    // 102.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vertex v{};
        const Vector3 p = model.MultiplyPoint3x4(mesh.vertices[i]);
        const Vector3 n = normals.MultiplyVector(mesh.normals[i]);
        v.p[0] = p.x; v.p[1] = p.y; v.p[2] = p.z;
        v.n[0] = n.x; v.n[1] = n.y; v.n[2] = n.z;
        const Color32 vc = i < mesh.colors.size() ? mesh.colors[i] : Color32(255, 255, 255, 255);
        // A tint of 0.5 on a vertex value of 128 gives 0.251, stored as 64. Byte clamps first, so
        // tints above one saturate instead of wrapping.
        v.c[0] = Byte(color.r * vc.r / 255.0f);
        v.c[1] = Byte(color.g * vc.g / 255.0f);
        v.c[2] = Byte(color.b * vc.b / 255.0f);
        v.c[3] = Byte(color.a * vc.a / 255.0f);
        vertices_.push_back(v);
    }
    // Front faces are clockwise on screen; a mirroring matrix turns them, so turn them back.
    const bool mirrored = model.determinant3x3() < 0;
    const auto& tris = mesh.submeshes[static_cast<std::size_t>(std::clamp(submesh, 0, mesh.subMeshCount() - 1))];
    // Stops before an incomplete triangle: seven indices give two triangles.
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        indices_.push_back(base + tris[t]);
        indices_.push_back(base + tris[mirrored ? t + 2 : t + 1]);
        indices_.push_back(base + tris[mirrored ? t + 1 : t + 2]);
    }
}

void PartBatch::Draw() {
    if (indices_.empty()) return;
    if (!buffer_.valid())
        buffer_.Init(sizeof(Vertex), {{0, 3, gl::AttribType::Float, static_cast<int>(offsetof(Vertex, p))},
                                      {1, 3, gl::AttribType::Float, static_cast<int>(offsetof(Vertex, n))},
                                      {2, 2, gl::AttribType::Float, static_cast<int>(offsetof(Vertex, uv))},
                                      {3, 4, gl::AttribType::UnsignedByteNormalized, static_cast<int>(offsetof(Vertex, c))}});
    buffer_.Upload(vertices_.data(), vertices_.size() * sizeof(Vertex));
    buffer_.UploadIndices(indices_.data(), indices_.size());
    buffer_.Draw(gl::Primitive::Triangles, 0, static_cast<int>(indices_.size()), true);
    // clear keeps the vectors' memory, so the next batch can fill them without allocating.
    vertices_.clear();
    indices_.clear();
}

// submeshes is a count from the first, not an index. Winding stays as it is, even for mirrored
// parts, since the depth pass draws with culling off.
void CasterBatch::Add(const Mesh& mesh, int submeshes, const Matrix4x4& model) {
    const auto base = static_cast<std::uint32_t>(positions_.size());
    for (const Vector3& v : mesh.vertices) positions_.push_back(model.MultiplyPoint3x4(v));
    for (int i = 0; i < submeshes && i < mesh.subMeshCount(); ++i)
        for (std::uint32_t k : mesh.submeshes[static_cast<std::size_t>(i)]) indices_.push_back(base + k);
}

void CasterBatch::Draw() {
    if (indices_.empty()) return;
    if (!buffer_.valid()) buffer_.Init(sizeof(Vector3), {{0, 3, gl::AttribType::Float, 0}});
    buffer_.Upload(positions_.data(), positions_.size() * sizeof(Vector3));
    buffer_.UploadIndices(indices_.data(), indices_.size());
    buffer_.Draw(gl::Primitive::Triangles, 0, static_cast<int>(indices_.size()), true);
    positions_.clear();
    indices_.clear();
}

}  // namespace engine
