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

    bool valid() const {
        const auto& first = lit_[Variant(0, false, true)];
        return first && first->valid() && post_.valid();
    }

    // Draws the world into `target` (0: the window) at the given size, `time` driving the
    // animated filter looks.
    void Render(const FrameSnapshot& frame, GLuint target, int width, int height, float time);

    // What any frame costs before the world's shapes, for the frame timings (--bench-frames):
    // the target cleared as a frame begins it and, with `fill`, one full-screen pass of a shader
    // that only writes a colour.
    void DrawBaseline(GLuint target, int width, int height, bool fill);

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
    const GlMesh& Mesh(ShapeKind kind, bool coarse = false) const {
        return (coarse ? coarseMeshes_ : meshes_)[static_cast<size_t>(kind)];
    }
    // The lighting shader's variants: by point lights, lamps at the corners and the grid.
    static size_t Variant(int pointLights, bool atCorners, bool grid);
    GlProgram* Lit(int pointLights, bool atCorners, bool grid);
    GlProgram& ProgramFor(const DrawRun& run, int pointLights);
    void DrawShapes(const FrameSnapshot& frame, const glm::mat4& viewProj);
    void DrawRuns(const std::vector<DrawRun>& runs, const FrameSnapshot& frame,
                  const glm::mat4& viewProj, int pointLights);
    void SetFrameUniforms(GlProgram& lit, const FrameSnapshot& frame, const glm::mat4& viewProj,
                          int pointLights);
    void DrawShadows(const FrameSnapshot& frame, const glm::mat4& viewProj);
    void DrawOutlines(const FrameSnapshot& frame, const glm::mat4& viewProj, int width, int height);

    // Built when first needed, at Variant(...).
    std::array<std::unique_ptr<GlProgram>, 4 * (kMaxPointLights + 1)> lit_;
    // The variants this frame has set its uniforms on.
    std::vector<GlProgram*> framePrograms_;
    GlProgram outline_;
    GlProgram shadow_;
    GlProgram post_;
    GlProgram flat_;
    std::array<GlMesh, kShapeKindCount> meshes_;
    // The round primitives with fewer segments, for those small in the view (DrawRun::coarse).
    static constexpr int kCoarseSegments = 12;
    std::array<GlMesh, kShapeKindCount> coarseMeshes_;
    Framebuffer sceneTarget_;
    GLuint fullscreenVao_ = 0;
    GLuint instanceBuffer_ = 0;
    GLuint shadowVao_ = 0;
    GLuint shadowBuffer_ = 0;
    DrawBatches batches_;
    std::vector<PointLightDraw> lights_;
    std::vector<Vec4> shadowData_;
    Stats stats_;
};

}  // namespace gw::desktop
