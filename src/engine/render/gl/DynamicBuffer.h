#pragma once
// A vertex array with one streaming vertex buffer and an optional index buffer, refilled every
// frame (UI quads, debug lines). Describe the vertex layout once, then Upload and Draw.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::gl {

enum class AttribType { Float, UnsignedByteNormalized };
enum class Primitive { Triangles, Lines, TriangleStrip };

struct VertexAttrib {
    int location;     // layout(location = n) in the shader
    int components;   // 1..4
    AttribType type;
    int offset;       // bytes from the start of a vertex
};

class DynamicBuffer {
public:
    DynamicBuffer() = default;
    ~DynamicBuffer();
    DynamicBuffer(const DynamicBuffer&) = delete;
    DynamicBuffer& operator=(const DynamicBuffer&) = delete;

    // Creates the GL objects; stride in bytes. No-op (and valid() false) without GL.
    void Init(int stride, const std::vector<VertexAttrib>& attribs);
    void Release();
    bool valid() const { return vao_ != 0; }

    // Replaces the contents; the buffers grow as needed and are reused.
    void Upload(const void* vertices, std::size_t vertexBytes);
    void UploadIndices(const std::uint32_t* indices, std::size_t count);
    // Draws vertexCount vertices (or indexCount indices when indexed) starting at first.
    void Draw(Primitive mode, int first, int count, bool indexed = false) const;
    void Bind() const;

private:
    unsigned int vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::size_t vboCapacity_ = 0, iboCapacity_ = 0;
    int stride_ = 0;
};

}  // namespace engine::gl
