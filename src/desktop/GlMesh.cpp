/*
 * Uploads a mesh once into GPU buffers and draws it as indexed triangles. The vertex array records
 * the layout and the index buffer, so drawing needs only that one bind. Each object owns its GL
 * names, and moving hands them over; creation, drawing and destruction need a current GL context.
 */
#include "desktop/GlMesh.h"

#include <cstddef>
#include <utility>

namespace gw::desktop {

GlMesh::GlMesh(const MeshData& data) : count_(static_cast<GLsizei>(data.indices.size())) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The vertex array remembers this binding, so it must be bound by now and must be unbound
    // before the index buffer is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // Vertex shaders must read the position at location 0 and the normal at location 1.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    Release();
}

// The source is left with zero names, so its destructor deletes nothing and its Draw returns at
// once.
GlMesh::GlMesh(GlMesh&& o) noexcept
    : vao_(std::exchange(o.vao_, 0)),
      vbo_(std::exchange(o.vbo_, 0)),
      ebo_(std::exchange(o.ebo_, 0)),
      count_(std::exchange(o.count_, 0)) {}

GlMesh& GlMesh::operator=(GlMesh&& o) noexcept {
    if (this != &o) {
        // The old buffers go first, as overwriting their names would leak them.
        Release();
        vao_ = std::exchange(o.vao_, 0);
        vbo_ = std::exchange(o.vbo_, 0);
        ebo_ = std::exchange(o.ebo_, 0);
        count_ = std::exchange(o.count_, 0);
    }
    return *this;
}

void GlMesh::Release() {
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    vao_ = vbo_ = ebo_ = 0;
    count_ = 0;
}

void GlMesh::Draw() const {
    if (!vao_) return;
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
}

// The vertex array stays bound afterwards, as it does after Draw.
void GlMesh::DrawInstanced(GLsizei instances) const {
    if (!vao_ || instances <= 0) return;
    glBindVertexArray(vao_);
    glDrawElementsInstanced(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr, instances);
}

}  // namespace gw::desktop
