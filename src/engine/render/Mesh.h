#pragma once
// Triangle meshes built in code, with optional sub-meshes (one per material slot). GPU buffers
// are made on first draw and refreshed after the data changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Stamp.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    void Encapsulate(Vector3 p);
    // The axis-aligned box around this box transformed by m.
    Bounds Transformed(const Matrix4x4& m) const;
};

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad, RoundedBox };

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color32> colors;  // optional; white when empty
    // Triangle indices per sub-mesh; most meshes have one.
    std::vector<std::vector<std::uint32_t>> submeshes;

    std::string name;

    int subMeshCount() const { return static_cast<int>(submeshes.size()); }
    // Call after editing the arrays: recomputes bounds and re-uploads on the next draw.
    void MarkChanged();
    void RecalculateNormals();
    const Bounds& bounds() const { return bounds_; }
    // New at every MarkChanged.
    std::uint64_t stamp() const { return stamp_; }
    int indexCount() const;
    // Indices the GPU copy draws for that submesh (0 before upload).
    int drawnIndexCount(int submesh) const;

    // Generators. Sizes in units; all centred on the origin (the plane lies in y = 0 facing +y,
    // the quad in z = 0 facing -z towards a default camera). Capsule, cylinder and cone stand
    // along y; the cone's apex is at +height/2.
    static std::shared_ptr<Mesh> Box(Vector3 size = Vector3::one());
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
    // topHoleRadius > 0 leaves the middle of the top open, for a disc that something flat always
    // covers: the software renderer shades every layer it is given.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                          float topHoleRadius = 0.0f);
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
    // The plane with a round hole at its centre (the hole's rim a polygon of that many sides),
    // for ground that an arena's floor covers there.
    static std::shared_ptr<Mesh> PlaneWithHole(float width, float depth, float holeRadius, int segments = 64);
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    static std::shared_ptr<Mesh> RoundedBox(Vector3 size = Vector3::one(), float radius = 0.15f, int cornerSegments = 3);
    // Shared default-sized instance of a primitive (unit sizes like the generators' defaults).
    static const std::shared_ptr<Mesh>& Primitive(PrimitiveType type);
    // Merges meshes, each placed by its matrix, into one; each part becomes a sub-mesh when
    // keepSubmeshes, else everything goes into sub-mesh 0.
    struct Part { std::shared_ptr<Mesh> mesh; Matrix4x4 matrix; };
    static std::shared_ptr<Mesh> Combine(const std::vector<Part>& parts, bool keepSubmeshes);

    // The same shape with fewer triangles, for when it is small on screen: the generators of
    // round shapes make one (made on first use); null for anything else.
    Mesh* coarse() const;

    // Internal: binds the vertex array (uploading if needed); false without GL.
    bool BindForDraw();
    // Draw call for sub-mesh i (bound first).
    void DrawSubmesh(int index) const;

private:
    void ReleaseGpu();
    Bounds bounds_;
    unsigned int vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::vector<int> submeshOffsets_;
    std::vector<int> submeshCounts_;
    bool dirty_ = true;
    std::function<std::shared_ptr<Mesh>()> coarseMaker_;
    mutable std::shared_ptr<Mesh> coarse_;
    std::uint64_t stamp_ = NewStamp();
    unsigned int generation_ = 0;  // the GL context the buffers belong to
};

}  // namespace engine
