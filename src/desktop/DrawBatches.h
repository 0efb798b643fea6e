#pragma once
// The frame's shapes sorted into the few instanced draws the renderer makes: what the camera
// cannot see left out, opaque shapes grouped by primitive and nearest first within each group
// (so the depth test spares the shading of what they hide), translucent ones farthest first.
// Pure data, so culling and ordering can be checked without a graphics context.

#include <cstddef>
#include <vector>

#include "desktop/FrameSnapshot.h"

namespace gw::desktop {

// What the shader reads per shape, laid out as the instance buffer holds it.
struct ShapeInstance {
    float model[16];  // the model matrix, column by column
    float normal[9];  // the normal matrix (the inverse transpose of the model's), column by column
    float color[4];
    float glow[4];     // rgb: glow colour, a: strength
    float surface[2];  // emissive (0 or 1), then the surface pattern (see SurfacePattern)
};
static_assert(sizeof(ShapeInstance) == 35 * sizeof(float), "the instance buffer is tightly packed");

// How a surface is patterned: not at all (items, characters, lamps, round shapes), with the
// grid fixed in the world (the level's walls and floors, so that pieces side by side line up), or
// with the grid fixed on the shape itself (what moves: doors, lifts, mechanisms).
enum class SurfacePattern { Plain = 0, World = 1, Own = 2 };
SurfacePattern PatternFor(const ShapeDraw& shape);

// Consecutive instances of one primitive, drawn with one call. Shapes out of reach of every
// point light are drawn apart, by the shader variant without point lights.
struct DrawRun {
    ShapeKind kind = ShapeKind::Box;
    size_t first = 0;
    size_t count = 0;
    bool pointLit = false;
};

struct DrawBatches {
    std::vector<ShapeInstance> instances;  // the opaque runs' instances, then the translucent
    std::vector<DrawRun> opaque;
    std::vector<DrawRun> translucent;
    size_t culled = 0;  // shapes left out as wholly outside the view
};

// Whether any part of the shape's box can be inside the view of `viewProj`.
bool InView(const ShapeDraw& shape, const glm::mat4& viewProj);

// `lights` are the point lights the shader takes; a shape whose box lies wholly outside their
// ranges goes to a run without them. Translucent runs are all drawn with them.
void BuildDrawBatches(const std::vector<ShapeDraw>& shapes, const glm::mat4& viewProj,
                      const Vec3& eye, const std::vector<PointLightDraw>& lights, DrawBatches& out);

}  // namespace gw::desktop
