/*
 * Streams vertex and index data to the GPU through buffers whose storage is replaced on each
 * upload. Init must come first: it records the attribute layout and the vertex buffer in the
 * vertex array, so Draw has to bind only that. A zero vao_ turns the later calls into no-ops,
 * which covers use before Init, after Release and without GL.
 */
#include "engine/render/gl/DynamicBuffer.h"

#include <epoxy/gl.h>

#include "engine/render/gl/GLState.h"

namespace engine::gl {

DynamicBuffer::~DynamicBuffer() { Release(); }

void DynamicBuffer::Init(int stride, const std::vector<VertexAttrib>& attribs) {
    Release();
    if (!Available()) return;
    stride_ = stride;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    for (const auto& a : attribs) {
        glEnableVertexAttribArray(a.location);
        bool f = a.type == AttribType::Float;
        // Captures the buffer bound to GL_ARRAY_BUFFER at this moment, so vbo_ must already be
        // bound. Byte components are normalized: 255 reaches the shader as 1.0.
        glVertexAttribPointer(a.location, a.components, f ? GL_FLOAT : GL_UNSIGNED_BYTE, f ? GL_FALSE : GL_TRUE,
                              stride, reinterpret_cast<const void*>(static_cast<std::intptr_t>(a.offset)));
    }
    glBindVertexArray(0);
}

void DynamicBuffer::Release() {
    // Without a context the ids are only forgotten. Zeroing ids and capacities lets Init or the
    // destructor call this again.
    if (Available()) {
        if (ibo_) glDeleteBuffers(1, &ibo_);
        if (vbo_) glDeleteBuffers(1, &vbo_);
        if (vao_) glDeleteVertexArrays(1, &vao_);
    }
    vao_ = vbo_ = ibo_ = 0;
    vboCapacity_ = iboCapacity_ = 0;
}

void DynamicBuffer::Bind() const {
    if (vao_) glBindVertexArray(vao_);
}

void DynamicBuffer::Upload(const void* vertices, std::size_t bytes) {
    if (!vao_) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (bytes > vboCapacity_) {
        // Half as much again leaves room to grow: 1000 bytes allocate 1500, and a following 1200
        // fits without raising the capacity.
        vboCapacity_ = bytes + bytes / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for the previous draw.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
}

void DynamicBuffer::UploadIndices(const std::uint32_t* indices, std::size_t count) {
    if (!vao_) return;
    // The element buffer binding belongs to the bound vertex array, so this must come before
    // binding ibo_, or Draw would not find the indices.
    glBindVertexArray(vao_);
    if (!ibo_) glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    std::size_t bytes = count * sizeof(std::uint32_t);
    if (bytes > iboCapacity_) iboCapacity_ = bytes + bytes / 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboCapacity_), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), indices);
    glBindVertexArray(0);
}

void DynamicBuffer::Draw(Primitive mode, int first, int count, bool indexed) const {
    if (!vao_ || count <= 0) return;
    GLenum m = mode == Primitive::Lines ? GL_LINES : mode == Primitive::TriangleStrip ? GL_TRIANGLE_STRIP : GL_TRIANGLES;
    glBindVertexArray(vao_);
    if (indexed && ibo_)
        glDrawElements(m, count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::intptr_t>(first) * sizeof(std::uint32_t)));
    else
        glDrawArrays(m, first, count);
}

}  // namespace engine::gl
