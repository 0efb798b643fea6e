#pragma once
// The greybox renderer: every shape of a FrameSnapshot drawn flat-shaded with a directional
// light, the ambient look and the nearest point lights, outlines for highlighted objects, then
// the camera's filter look over the whole image.

#include <array>
#include <memory>

#include "desktop/FrameSnapshot.h"
#include "desktop/Framebuffer.h"
#include "desktop/GlMesh.h"
#include "desktop/GlProgram.h"

namespace gw::desktop {

class SceneRenderer {
  public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool valid() const { return lit_.valid() && post_.valid(); }

    // Draws the world into `target` (0: the window) at the given size, `time` driving the
    // animated filter looks.
    void Render(const FrameSnapshot& frame, GLuint target, int width, int height, float time);

    // The view-projection matrix the renderer uses for a view and an aspect ratio.
    static glm::mat4 ViewProjection(const ViewPoint& view, float aspect);

  private:
    const GlMesh& Mesh(ShapeKind kind) const { return meshes_[static_cast<size_t>(kind)]; }
    void DrawShapes(const FrameSnapshot& frame, const glm::mat4& viewProj);
    void DrawOutlines(const FrameSnapshot& frame, const glm::mat4& viewProj, int width, int height);

    GlProgram lit_;
    GlProgram outline_;
    GlProgram post_;
    std::array<GlMesh, kShapeKindCount> meshes_;
    Framebuffer sceneTarget_;
    GLuint fullscreenVao_ = 0;
};

}  // namespace gw::desktop
