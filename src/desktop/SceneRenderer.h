#pragma once
// The greybox renderer: every shape of a FrameSnapshot shaded with a directional light, the
// ambient look and the nearest point lights, the level's surfaces ruled with a metre grid so
// that distance and movement read, soft shadows under characters and items, outlines for
// highlighted objects, then the camera's filter look over the whole image.
//
// Shapes are drawn instanced, one call per primitive, after culling what the view cannot see;
// the lighting shader is compiled once per number of point lights in use, so a room without
// lamps pays nothing for them.

#include <array>
#include <cstddef>
#include <memory>

#include "desktop/DrawBatches.h"
#include "desktop/FrameSnapshot.h"
#include "desktop/Framebuffer.h"
#include "desktop/GlMesh.h"
#include "desktop/GlProgram.h"

namespace gw::desktop {

class SceneRenderer {
  public:
    static constexpr int kMaxPointLights = 8;

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool valid() const { return lit_[0] && lit_[0]->valid() && post_.valid(); }

    // Draws the world into `target` (0: the window) at the given size, `time` driving the
    // animated filter looks.
    void Render(const FrameSnapshot& frame, GLuint target, int width, int height, float time);

    // The view-projection matrix the renderer uses for a view and an aspect ratio.
    static glm::mat4 ViewProjection(const ViewPoint& view, float aspect);

    // What the last frame drew.
    struct Stats {
        int drawCalls = 0;
        size_t shapesDrawn = 0;
        size_t shapesCulled = 0;
        size_t shadows = 0;
    };
    const Stats& lastFrame() const { return stats_; }

  private:
    const GlMesh& Mesh(ShapeKind kind) const { return meshes_[static_cast<size_t>(kind)]; }
    GlProgram* Lit(int pointLights);
    void DrawShapes(const FrameSnapshot& frame, const glm::mat4& viewProj);
    void DrawRuns(const std::vector<DrawRun>& runs, GlProgram& unlit, GlProgram& lit);
    static void SetFrameUniforms(GlProgram& lit, const FrameSnapshot& frame,
                                 const glm::mat4& viewProj);
    void DrawShadows(const FrameSnapshot& frame, const glm::mat4& viewProj);
    void DrawOutlines(const FrameSnapshot& frame, const glm::mat4& viewProj, int width, int height);

    std::array<std::unique_ptr<GlProgram>, kMaxPointLights + 1> lit_;
    GlProgram outline_;
    GlProgram shadow_;
    GlProgram post_;
    std::array<GlMesh, kShapeKindCount> meshes_;
    Framebuffer sceneTarget_;
    GLuint fullscreenVao_ = 0;
    GLuint instanceBuffer_ = 0;
    GLuint shadowVao_ = 0;
    GLuint shadowBuffer_ = 0;
    DrawBatches batches_;
    std::vector<PointLightDraw> lights_;
    Stats stats_;
};

}  // namespace gw::desktop
