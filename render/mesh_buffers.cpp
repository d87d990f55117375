/*
 * Puts the vertex and index arrays into static GL buffers and draws spans of them as indexed
 * triangles. Binding a pair of buffers resets the remembered base vertex, and drawing then moves
 * the attribute pointers only when a span's base differs from it. That base is shared by all
 * MeshBuffers objects, so another object's buffers must be bound before its spans are drawn.
 */
#include <cstdint>

#include "render/geometry.h"
#include "render/gl_functions.h"

MeshBuffers::MeshBuffers(const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices)
    : indexTotal(static_cast<int32_t>(indices.size())), vertexTotal(static_cast<int32_t>(vertices.size())) {
    GLuint names[2] = {};
    glGenBuffers(2, names);
    indexBuffer = names[0];
    vertexBuffer = names[1];
    // glBufferData fills whichever buffer is bound to its target, so binding comes first.
    bindBuffers();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
}

MeshBuffers::~MeshBuffers() {
    const GLuint names[2] = {indexBuffer, vertexBuffer};
    glDeleteBuffers(2, names);
}

namespace {

const void* byteOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// The base vertex the attribute pointers were last set at, or -1. Consecutive
// draws from one base (a room's chunks, a sprite sequence's frames) set them
// once: every change of them costs the driver a new vertex set-up.
int32_t pointedBase = -1;

}  // namespace

void forgetAttributePointers() { pointedBase = -1; }

void MeshBuffers::bindBuffers() const {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    // Attribute pointers keep the buffer bound when they were set; without this, an equal base
    // would go on reading the previous vertex buffer.
    forgetAttributePointers();
}

int32_t drawRangeCalls = 0;

void drawRange(const IndexSpan& span) {
    ++drawRangeCalls;
    if (span.firstVertex != pointedBase) setAttributePointers(span.firstVertex);
    // The offset is in bytes: firstIndex 300 starts at byte 600.
    glDrawElements(GL_TRIANGLES, span.indexCount, GL_UNSIGNED_SHORT,
                   byteOffset(static_cast<size_t>(span.firstIndex) * sizeof(uint16_t)));
}

void setAttributePointers(int32_t firstVertex) {
    pointedBase = firstVertex;
    size_t base = static_cast<size_t>(firstVertex) * sizeof(Vertex);
    glVertexAttribPointer(0, 4, GL_SHORT, GL_FALSE, sizeof(Vertex), byteOffset(base + 0));
    glVertexAttribPointer(1, 4, GL_SHORT, GL_FALSE, sizeof(Vertex), byteOffset(base + 8));
    glVertexAttribPointer(2, 4, GL_SHORT, GL_FALSE, sizeof(Vertex), byteOffset(base + 16));
    // Colour bytes are normalized, 255 becoming 1.0, while the shorts above reach the shader as
    // whole-number floats.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), byteOffset(base + 24));
}
