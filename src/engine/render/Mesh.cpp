/*
 * Keeps triangle meshes on the CPU, uploads them to OpenGL when they are drawn, and generates or
 * combines shapes. The public arrays are the source: after an edit MarkChanged refreshes the
 * bounds and flags the data, and the next BindForDraw uploads it. DrawSubmesh then draws from the
 * offsets recorded at that upload, so it must follow BindForDraw. The generators collect vertices
 * and indices in a Builder, whose Done step hands over the finished mesh; several then attach a
 * recipe for a simpler version, which coarse() builds on demand.
 */
#include "engine/render/Mesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/GLState.h"

namespace engine {

// ---- Bounds --------------------------------------------------------------------------------

void Bounds::Encapsulate(Vector3 p) {
    // Works on the two corners and converts back. On one axis, a box from -1 to 1 that takes in 3
    // becomes lo = -1, hi = 3, hence centre 1 and extent 2.
    Vector3 lo = Vector3::Min(min(), p), hi = Vector3::Max(max(), p);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

// Gives the axis-aligned box around the transformed box. Each new extent sums the old ones
// weighted by the absolute entries of a matrix row: a cube with extents 0.5 turned 45 degrees
// about one axis gets 0.707 on the other two.
Bounds Bounds::Transformed(const Matrix4x4& m) const {
    Vector3 c = m.MultiplyPoint3x4(center);
    Vector3 e;
    for (int r = 0; r < 3; ++r)
        e[r] = std::fabs(m.at(r, 0)) * extents.x + std::fabs(m.at(r, 1)) * extents.y + std::fabs(m.at(r, 2)) * extents.z;
    return {c, e};
}

// ---- Mesh ----------------------------------------------------------------------------------

Mesh::~Mesh() { ReleaseGpu(); }

// Buffer names mean something only in the context that made them. After the window's context has
// been replaced, the same numbers could belong to other objects, so they are forgotten without
// being deleted.
void Mesh::ReleaseGpu() {
    if (gl::Available() && generation_ == Window::contextGeneration()) {
        if (ibo_) glDeleteBuffers(1, &ibo_);
        if (vbo_) glDeleteBuffers(1, &vbo_);
        if (vao_) glDeleteVertexArrays(1, &vao_);
    }
    vao_ = vbo_ = ibo_ = 0;
}

int Mesh::indexCount() const {
    int n = 0;
    for (const auto& s : submeshes) n += static_cast<int>(s.size());
    return n;
}

// Call this after editing vertices or submeshes, or the GPU copy and the bounds stay old. It also
// clears the recipe for the coarse mesh, which is why the generators set coarseMaker_ after Done.
void Mesh::MarkChanged() {
    dirty_ = true;
    // An edited shape is no longer the generator's: its coarse twin would not match it.
    coarseMaker_ = nullptr;
    coarse_.reset();
    stamp_ = NewStamp();
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const auto& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// Rebuilds smooth normals from the triangles. The indices must be below the vertex count.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    for (const auto& sm : submeshes)
        for (std::size_t i = 0; i + 2 < sm.size(); i += 3) {
            Vector3 a = vertices[sm[i]], b = vertices[sm[i + 1]], c = vertices[sm[i + 2]];
            // The cross product is left unnormalised: its length is twice the triangle's area, so
            // larger triangles weigh more in a shared vertex's normal.
            Vector3 n = Vector3::Cross(b - a, c - a);
            for (int k = 0; k < 3; ++k) normals[sm[i + k]] += n;
        }
    // A vertex that no triangle uses, or whose contributions cancel out, has no direction to
    // normalise and gets up instead.
    for (auto& n : normals) n = n.sqrMagnitude() > 0 ? n.normalized() : Vector3::up();
    dirty_ = true;
}

namespace {
// One interleaved vertex as the GPU reads it: 12 + 12 + 8 + 4 = 36 bytes. The attribute setup in
// BindForDraw takes its offsets from this struct, so the two have to change together.
struct GpuVertex {
    float p[3];
    float n[3];
    float uv[2];
    std::uint8_t c[4];
};
}  // namespace

// Makes the mesh ready for DrawSubmesh: creates the GL objects if needed, uploads changed data and
// leaves the vertex array bound. False means there is nothing to draw or no GL to draw with.
bool Mesh::BindForDraw() {
    if (!gl::Available() || vertices.empty()) return false;
    if (vao_ && generation_ != Window::contextGeneration()) vao_ = vbo_ = ibo_ = 0;  // made in a closed context
    if (!vao_) {
        generation_ = Window::contextGeneration();
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        // The index buffer binding is stored in the vertex array object, so binding that object
        // later brings the index buffer back with it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, p)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, n)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
        glEnableVertexAttribArray(3);
        // GL_TRUE maps the bytes 0..255 to 0..1 in the shader.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, c)));
        // New buffers are empty, so an upload is forced even if the CPU data has not changed since
        // the last one.
        dirty_ = true;
    }
    glBindVertexArray(vao_);
    if (dirty_) {
        std::vector<GpuVertex> vs(vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            GpuVertex& g = vs[i];
            g.p[0] = vertices[i].x; g.p[1] = vertices[i].y; g.p[2] = vertices[i].z;
            // Normals, uvs and colours may be shorter than the vertex list; missing entries read
            // as up, (0, 0) and opaque white.
            Vector3 n = i < normals.size() ? normals[i] : Vector3::up();
            g.n[0] = n.x; g.n[1] = n.y; g.n[2] = n.z;
            Vector2 t = i < uv.size() ? uv[i] : Vector2{};
            g.uv[0] = t.x; g.uv[1] = t.y;
            Color32 c = i < colors.size() ? colors[i] : Color32(255, 255, 255, 255);
            g.c[0] = c.r; g.c[1] = c.g; g.c[2] = c.b; g.c[3] = c.a;
        }
        // Unlike the index buffer, the array buffer binding is not part of the vertex array object
        // and has to be set again here.
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vs.size() * sizeof(GpuVertex)), vs.data(), GL_STATIC_DRAW);
        std::vector<std::uint32_t> all;
        submeshOffsets_.clear();
        submeshCounts_.clear();
        for (const auto& sm : submeshes) {
            // All submeshes share one index buffer. Two submeshes with 36 and 12 indices get
            // offsets 0 and 36.
            submeshOffsets_.push_back(static_cast<int>(all.size()));
            submeshCounts_.push_back(static_cast<int>(sm.size()));
            all.insert(all.end(), sm.begin(), sm.end());
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(std::uint32_t)), all.data(),
                     GL_STATIC_DRAW);
        dirty_ = false;
    }
    return true;
}

// Reports what was last uploaded, not what submeshes holds now, so it is 0 before the first
// upload. An index out of range is clamped to the nearest submesh.
int Mesh::drawnIndexCount(int index) const {
    if (submeshCounts_.empty()) return 0;
    return submeshCounts_[std::clamp(index, 0, static_cast<int>(submeshCounts_.size()) - 1)];
}

void Mesh::DrawSubmesh(int index) const {
    if (submeshCounts_.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(submeshCounts_.size()) - 1);
    if (submeshCounts_[index] == 0) return;
    // With an index buffer bound, the pointer argument is a byte offset into it: an offset of 36
    // indices is passed as 144.
    glDrawElements(GL_TRIANGLES, submeshCounts_[index], GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::intptr_t>(submeshOffsets_[index]) * sizeof(std::uint32_t)));
}

// ---- Generators ----------------------------------------------------------------------------

namespace {
// Builds meshes; triangles are wound so that their geometric normal agrees with the vertex
// normals, so every generator gets consistent front faces without hand-ordering.
struct Builder {
    std::shared_ptr<Mesh> m = std::make_shared<Mesh>();
    // Indices gather here until Done moves them into the mesh's only submesh.
    std::vector<std::uint32_t> idx;

    std::uint32_t V(Vector3 p, Vector3 n, Vector2 t) {
        m->vertices.push_back(p);
        m->normals.push_back(n);
        m->uv.push_back(t);
        return static_cast<std::uint32_t>(m->vertices.size() - 1);
    }
    // The three vertices must already have been added, since both their positions and their
    // normals are read.
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& v = m->vertices;
        Vector3 geo = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        if (geo.sqrMagnitude() < 1e-14f) return;  // degenerate (sphere poles)
        // The sum serves as well as the mean, because only the sign of the dot product matters.
        Vector3 avg = m->normals[a] + m->normals[b] + m->normals[c];
        if (Vector3::Dot(geo, avg) < 0) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    // Corners are given in order around the outline; the quad is split along the diagonal from a
    // to c.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // A (cols+1) x (rows+1) grid produced by f(u, v) -> (pos, normal).
    template <class F> void Grid(int cols, int rows, F f) {
        // Numbering starts after the vertices already present, so a grid can be added to a mesh
        // that has other parts.
        auto base = static_cast<std::uint32_t>(m->vertices.size());
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= cols; ++c) {
                // Both u = 0 and u = 1 are emitted. On a closed shape these columns coincide in
                // space but need separate vertices, or the texture would run backwards across the
                // last column.
                float u = static_cast<float>(c) / cols, vv = static_cast<float>(r) / rows;
                auto [p, n] = f(u, vv);
                V(p, n, {u, vv});
            }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // With cols = 4, the cell at row 1, column 2 starts at base + 7, and its other
                // corners are base + 8, base + 13 and base + 12.
                std::uint32_t i0 = base + r * (cols + 1) + c;
                Quad(i0, i0 + 1, i0 + cols + 2, i0 + cols + 1);
            }
    }
    // Call it last and once, since it moves the index list out of the builder.
    std::shared_ptr<Mesh> Done(const char* name) {
        m->submeshes = {std::move(idx)};
        m->name = name;
        m->MarkChanged();
        return m;
    }
};

using PN = std::pair<Vector3, Vector3>;
constexpr float kPi = 3.14159265358979f;
}  // namespace

// Each face gets four vertices of its own, because shared corners could not hold three different
// normals.
std::shared_ptr<Mesh> Mesh::Box(Vector3 size) {
    Builder b;
    Vector3 h = size * 0.5f;
    static const std::array<Vector3, 6> normals = {Vector3::right(), Vector3::left(), Vector3::up(),
                                                   Vector3::down(), Vector3::forward(), Vector3::back()};
    for (Vector3 n : normals) {
        // Two tangents spanning the face.
        Vector3 t = std::fabs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
        Vector3 s = Vector3::Cross(n, t);
        // The centre of the face, with ts and ss as its half edges. For size (2, 4, 6) the right
        // face has c = (1, 0, 0), ts = (0, 2, 0) and ss along z with length 3.
        Vector3 c = Vector3::Scale(n, h);
        Vector3 ts = Vector3::Scale(t, h), ss = Vector3::Scale(s, h);
        std::uint32_t i0 = b.V(c - ts - ss, n, {0, 0});
        std::uint32_t i1 = b.V(c + ts - ss, n, {1, 0});
        std::uint32_t i2 = b.V(c + ts + ss, n, {1, 1});
        std::uint32_t i3 = b.V(c - ts + ss, n, {0, 1});
        b.Quad(i0, i1, i2, i3);
    }
    return b.Done("Box");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    Builder b;
    b.Grid(segments, rings, [&](float u, float v) {
        float theta = u * 2 * kPi, phi = v * kPi;  // phi from the south pole up
        // At phi = 0 this is (0, -1, 0). The first and last rows each collapse into a pole, where
        // Tri drops the triangles without area.
        Vector3 n{-std::sin(phi) * std::cos(theta), -std::cos(phi), -std::sin(phi) * std::sin(theta)};
        return PN{n * radius, n};
    });
    auto m = b.Done("Sphere");
    // Everything is captured by value because the recipe runs later. 24 segments and 16 rings
    // become 12 and 8; at 8 segments no recipe is set, so the chain ends.
    if (segments > 8) m->coarseMaker_ = [=] { return Sphere(radius, std::max(8, segments / 2), std::max(4, rings / 2)); };
    return m;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    // The height includes both caps: radius 0.5 and height 2 give half = 0.5 and ends at -1 and 1.
    // A height below twice the radius leaves a plain sphere.
    float half = std::max(0.0f, height * 0.5f - radius);
    Builder b;
    // Bottom cap, side, top cap as one grid of rings: rings per cap, one span for the side.
    int total = rings * 2 + 1;
    b.Grid(segments, total, [&](float u, float v) {
        float theta = u * 2 * kPi;
        // Grid passes only the fraction, so the row number is recovered by rounding, which absorbs
        // the float error of the division.
        int r = static_cast<int>(std::lround(v * total));
        float phi;      // 0 south pole .. pi north pole
        float yOff;
        // With rings = 4, rows 0 to 4 form the bottom cap and rows 5 to 9 the top one. Rows 4 and
        // 5 both lie on the equator but at different heights, and the span between them is the
        // straight side.
        if (r <= rings) { phi = static_cast<float>(r) / rings * kPi * 0.5f; yOff = -half; }
        else { phi = kPi * 0.5f + static_cast<float>(r - rings - 1) / rings * kPi * 0.5f; yOff = half; }
        Vector3 n{-std::sin(phi) * std::cos(theta), -std::cos(phi), -std::sin(phi) * std::sin(theta)};
        return PN{n * radius + Vector3{0, yOff, 0}, n};
    });
    auto m = b.Done("Capsule");
    if (segments > 8) m->coarseMaker_ = [=] { return Capsule(radius, height, std::max(8, segments / 2), std::max(2, rings / 2)); };
    return m;
}

namespace {
Vector3 OnCircle(float radius, float y, int i, int segments) {
    float a = static_cast<float>(i) / segments * 2 * kPi;
    return {std::cos(a) * radius, y, std::sin(a) * radius};
}

// A disc facing n, or a ring when hole > 0.
void Disc(Builder& b, float radius, float y, Vector3 n, int segments, float hole = 0.0f) {
    // Maps the square around the disc to 0..1, so the centre is (0.5, 0.5) and the rim touches the
    // borders.
    auto uv = [&](Vector3 p) { return Vector2{0.5f + 0.5f * p.x / radius, 0.5f + 0.5f * p.z / radius}; };
    if (hole <= 0.0f) {
        // A fan around a centre vertex. The rim's first point is added again at i = segments to
        // close it.
        std::uint32_t c = b.V({0, y, 0}, n, {0.5f, 0.5f});
        for (int i = 0; i <= segments; ++i) {
            Vector3 p = OnCircle(radius, y, i, segments);
            std::uint32_t v = b.V(p, n, uv(p));
            if (i > 0) b.Tri(c, v - 1, v);
        }
        return;
    }
    for (int i = 0; i <= segments; ++i) {
        Vector3 outer = OnCircle(radius, y, i, segments), inner = OnCircle(hole, y, i, segments);
        std::uint32_t o = b.V(outer, n, uv(outer));
        std::uint32_t in = b.V(inner, n, uv(inner));
        // Each step adds an outer and then an inner vertex, so the previous pair lies two indices
        // back.
        if (i > 0) b.Quad(in - 2, o - 2, o, in);
    }
}
}  // namespace

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments, float topHoleRadius) {
    segments = std::max(3, segments);
    Builder b;
    float h = height * 0.5f;
    // The side and the discs do not share rim vertices, which keeps the edge between them sharp.
    b.Grid(segments, 1, [&](float u, float v) {
        float a = u * 2 * kPi;
        Vector3 n{std::cos(a), 0, std::sin(a)};
        return PN{Vector3{n.x * radius, -h + v * height, n.z * radius}, n};
    });
    // The hole is capped at the radius so that the ring cannot turn inside out; the bottom disc
    // has no hole.
    Disc(b, radius, h, Vector3::up(), segments, std::min(topHoleRadius, radius));
    Disc(b, radius, -h, Vector3::down(), segments);
    auto m = b.Done("Cylinder");
    if (segments > 12) m->coarseMaker_ = [=] { return Cylinder(radius, height, std::max(12, segments / 2), topHoleRadius); };
    return m;
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Builder b;
    float h = height * 0.5f;
    // This y part makes the normal perpendicular to the side: radius 1 and height 2 give 0.5. The
    // lower limit avoids dividing by zero for a flat cone.
    float slope = radius / std::max(height, 1e-6f);
    // Split the side in two rows so the apex normal is not averaged into a point.
    b.Grid(segments, 2, [&](float u, float v) {
        float a = u * 2 * kPi;
        Vector3 n = Vector3{std::cos(a), slope, std::sin(a)}.normalized();
        // The radius falls to 0 in the top row, so its vertices meet at the apex while each keeps
        // the normal of its own direction.
        float r = radius * (1 - v);
        return PN{Vector3{std::cos(a) * r, -h + v * height, std::sin(a) * r}, n};
    });
    Disc(b, radius, -h, Vector3::down(), segments);
    auto m = b.Done("Cone");
    if (segments > 8) m->coarseMaker_ = [=] { return Cone(radius, height, std::max(8, segments / 2)); };
    return m;
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int subdivisions) {
    subdivisions = std::max(1, subdivisions);
    Builder b;
    b.Grid(subdivisions, subdivisions, [&](float u, float v) {
        return PN{Vector3{(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vector3::up()};
    });
    return b.Done("Plane");
}

std::shared_ptr<Mesh> Mesh::PlaneWithHole(float width, float depth, float holeRadius, int segments) {
    segments = std::max(3, segments);
    const float hw = width * 0.5f, hd = depth * 0.5f;
    // The upper limit keeps the hole just inside the shorter side, leaving a band of surface all
    // round.
    holeRadius = std::clamp(holeRadius, 0.0f, std::min(hw, hd) * 0.999f);
    Builder b;
    auto at = [&](Vector3 p) {
        // The uv comes from the position, so the texture lies as on a full rectangle with a piece
        // cut out.
        return b.V(p, Vector3::up(), {p.x / std::max(width, 1e-6f) + 0.5f, p.z / std::max(depth, 1e-6f) + 0.5f});
    };
    // Where the ray from the centre through p leaves the rectangle.
    auto edge = [&](Vector3 p) {
        // Takes the nearer of the two crossings. With hw = 2, hd = 1 and p = (0.5, 0, 0.5) the
        // factors are 4 and 2, so the ray leaves at (1, 0, 1). The huge value stands for a ray
        // parallel to that pair of sides.
        float t = std::min(std::fabs(p.x) > 1e-6f ? hw / std::fabs(p.x) : 1e30f,
                           std::fabs(p.z) > 1e-6f ? hd / std::fabs(p.z) : 1e30f);
        return Vector3{p.x * t, 0, p.z * t};
    };
    auto angle = [](Vector3 p) {
        // atan2 gives -pi..pi; negative angles are shifted so that they compare with a0 and a1,
        // which run from 0 to 2 pi.
        float a = std::atan2(p.z, p.x);
        return a < 0 ? a + 2 * kPi : a;
    };
    // Listed by rising angle. With few segments one step can span two corners, and the fan below
    // has to meet them in this order.
    const Vector3 corners[4] = {{hw, 0, hd}, {-hw, 0, hd}, {-hw, 0, -hd}, {hw, 0, -hd}};
    // Each side of the hole joins the stretch of border its two rays cut off, through any corner
    // between them, so the outline is the rectangle's own.
    for (int i = 0; i < segments; ++i) {
        Vector3 c0 = OnCircle(holeRadius, 0, i, segments), c1 = OnCircle(holeRadius, 0, i + 1, segments);
        float a0 = static_cast<float>(i) / segments * 2 * kPi, a1 = static_cast<float>(i + 1) / segments * 2 * kPi;
        std::uint32_t in0 = at(c0), in1 = at(c1), prev = at(edge(c0));
        for (const Vector3& k : corners) {
            float ak = angle(k);
            // A corner lying on one of the two rays is skipped as well, since edge() already
            // yields that point.
            if (ak <= a0 || ak >= a1) continue;
            std::uint32_t corner = at(k);
            // The fan starts at in0 and walks along the border from prev to each corner, then to
            // last; one more triangle closes it at in1.
            b.Tri(in0, prev, corner);
            prev = corner;
        }
        std::uint32_t last = at(edge(c1));
        b.Tri(in0, prev, last);
        b.Tri(in0, last, in1);
    }
    return b.Done("PlaneWithHole");
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
    Builder b;
    // Tri winds both triangles to face this normal.
    Vector3 n = Vector3::back();
    float w = width * 0.5f, h = height * 0.5f;
    std::uint32_t i0 = b.V({-w, -h, 0}, n, {0, 0});
    std::uint32_t i1 = b.V({w, -h, 0}, n, {1, 0});
    std::uint32_t i2 = b.V({w, h, 0}, n, {1, 1});
    std::uint32_t i3 = b.V({-w, h, 0}, n, {0, 1});
    b.Quad(i0, i1, i2, i3);
    return b.Done("Quad");
}

std::shared_ptr<Mesh> Mesh::RoundedBox(Vector3 size, float radius, int cs) {
    cs = std::max(1, cs);
    Vector3 h = size * 0.5f;
    // The radius cannot exceed half the shortest side; at that limit a cube becomes a sphere.
    float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    Vector3 inner = h - Vector3{r, r, r};
    // Per-axis coordinates: the rounded band at each end, flat in between.
    auto coords = [&](float half) {
        std::vector<float> c;
        // For half = 1, r = 0.2 and cs = 2 the list is -1, -0.9, -0.8, 0.8, 0.9, 1.
        for (int k = 0; k <= cs; ++k) c.push_back(-half + r * k / cs);
        for (int k = 0; k <= cs; ++k) c.push_back(half - r + r * k / cs);
        return c;
    };
    std::array<std::vector<float>, 3> L = {coords(h.x), coords(h.y), coords(h.z)};
    Builder b;
    auto place = [&](Vector3 p) {
        // The nearest point of the inner box; the surface lies at distance r from it. With half
        // sizes 1 and r = 0.2, p = (1, 0.9, 0) gives c = (0.8, 0.8, 0), a normal near (0.894,
        // 0.447, 0) and a position near (0.979, 0.889, 0).
        Vector3 c{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y), std::clamp(p.z, -inner.z, inner.z)};
        Vector3 d = p - c;
        Vector3 n = d.sqrMagnitude() > 1e-12f ? d.normalized() : Vector3::up();
        return PN{c + n * r, n};
    };
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            // The other two axes span the face. Neighbouring faces repeat the vertices along their
            // common edge, but place() returns the same position and normal for both, so the
            // shading has no seam.
            int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
            const auto& L1 = L[a1];
            const auto& L2 = L[a2];
            auto base = static_cast<std::uint32_t>(b.m->vertices.size());
            int n1 = static_cast<int>(L1.size()), n2 = static_cast<int>(L2.size());
            for (int j = 0; j < n2; ++j)
                for (int i = 0; i < n1; ++i) {
                    Vector3 p;
                    p[axis] = sign * h[axis];
                    p[a1] = L1[i];
                    p[a2] = L2[j];
                    auto [pos, n] = place(p);
                    b.V(pos, n, {(L1[i] / (2 * h[a1])) + 0.5f, (L2[j] / (2 * h[a2])) + 0.5f});
                }
            for (int j = 0; j + 1 < n2; ++j)
                for (int i = 0; i + 1 < n1; ++i) {
                    // The same row-by-row numbering as in Builder::Grid, with n1 vertices per row.
                    std::uint32_t i0 = base + j * n1 + i;
                    b.Quad(i0, i0 + 1, i0 + n1 + 1, i0 + n1);
                }
        }
    auto m = b.Done("RoundedBox");
    if (cs > 1) m->coarseMaker_ = [=] { return RoundedBox(size, radius, 1); };
    return m;
}

// Built on the first call and then kept. The mesh owns the result, which MarkChanged discards;
// null means that there is no simpler version.
Mesh* Mesh::coarse() const {
    if (!coarse_ && coarseMaker_) coarse_ = coarseMaker_();
    return coarse_.get();
}

// Each type is built once and shared by all callers, so editing the returned mesh changes it for
// everyone. The enum value is used directly as the cache index.
const std::shared_ptr<Mesh>& Mesh::Primitive(PrimitiveType type) {
    static std::array<std::shared_ptr<Mesh>, 8> cache;
    auto& m = cache[static_cast<int>(type)];
    if (!m) {
        switch (type) {
            case PrimitiveType::Box: m = Box(); break;
            case PrimitiveType::Sphere: m = Sphere(); break;
            case PrimitiveType::Capsule: m = Capsule(); break;
            case PrimitiveType::Cylinder: m = Cylinder(); break;
            case PrimitiveType::Cone: m = Cone(); break;
            case PrimitiveType::Plane: m = Plane(); break;
            case PrimitiveType::Quad: m = Quad(); break;
            case PrimitiveType::RoundedBox: m = RoundedBox(); break;
        }
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::Combine(const std::vector<Part>& parts, bool keepSubmeshes) {
    auto out = std::make_shared<Mesh>();
    out->name = "Combined";
    // Without keepSubmeshes, all parts append to this one list.
    if (!keepSubmeshes) out->submeshes.emplace_back();
    for (const auto& part : parts) {
        if (!part.mesh) continue;
        const Mesh& m = *part.mesh;
        auto base = static_cast<std::uint32_t>(out->vertices.size());
        // The inverse transpose keeps normals perpendicular under uneven scaling: scaling y by 2
        // turns the direction (1, 1, 0) into (1, 0.5, 0). The length changes too, hence the
        // normalising below.
        Matrix4x4 nm = part.matrix.inverse().transpose();
        for (std::size_t i = 0; i < m.vertices.size(); ++i) {
            out->vertices.push_back(part.matrix.MultiplyPoint3x4(m.vertices[i]));
            Vector3 n = i < m.normals.size() ? nm.MultiplyVector(m.normals[i]).normalized() : Vector3::up();
            out->normals.push_back(n);
            out->uv.push_back(i < m.uv.size() ? m.uv[i] : Vector2{});
            out->colors.push_back(i < m.colors.size() ? m.colors[i] : Color32(255, 255, 255, 255));
        }
        // Each part that has a mesh gets one submesh, into which its own submeshes are merged;
        // parts without a mesh add none.
        if (keepSubmeshes) out->submeshes.emplace_back();
        auto& dst = out->submeshes.back();
        // A mirroring matrix flips the winding; undo it so front faces stay front.
        auto col = [&](int c) { Vector4 v = part.matrix.GetColumn(c); return Vector3{v.x, v.y, v.z}; };
        // The sign of the 3 x 3 determinant: a scale of (-1, 1, 1) gives -1, which means mirrored.
        bool flip = Vector3::Dot(Vector3::Cross(col(0), col(1)), col(2)) < 0;
        for (const auto& sm : m.submeshes)
            for (std::size_t i = 0; i + 2 < sm.size(); i += 3) {
                // Indices are shifted past the vertices already merged: after a part with 24
                // vertices, index 0 of the next becomes 24.
                dst.push_back(base + sm[i]);
                dst.push_back(base + sm[flip ? i + 2 : i + 1]);
                dst.push_back(base + sm[flip ? i + 1 : i + 2]);
            }
    }
    out->MarkChanged();
    return out;
}

}  // namespace engine
