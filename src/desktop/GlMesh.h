#pragma once
// A mesh uploaded to the GPU: vertex array, vertex and index buffers (positions and normals).

#include <epoxy/gl.h>

#include "desktop/ShapeMesh.h"

namespace gw::desktop {

class GlMesh {
  public:
    GlMesh() = default;
    explicit GlMesh(const MeshData& data);
    ~GlMesh();
    GlMesh(GlMesh&& o) noexcept;
    GlMesh& operator=(GlMesh&& o) noexcept;
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    void Draw() const;
    // `instances` copies in one call, each with the per-instance attributes bound to the mesh's
    // vertex array (see SceneRenderer).
    void DrawInstanced(GLsizei instances) const;
    GLsizei indexCount() const { return count_; }
    GLuint vertexArray() const { return vao_; }

  private:
    void Release();
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLsizei count_ = 0;
};

}  // namespace gw::desktop
