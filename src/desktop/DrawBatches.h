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
// point light are drawn apart, by the shader variant without point lights; small shapes in
// reach, whose light hardly changes across them, take the lamps at their corners instead of at
// every pixel.
struct DrawRun {
    ShapeKind kind = ShapeKind::Box;
    size_t first = 0;
    size_t count = 0;
    bool pointLit = false;
    bool lampsAtCorners = false;
    // A round primitive small in the view, drawn with its mesh of fewer segments.
    bool coarse = false;
};

// A round shape whose box spans less than this angle from the eye (radians: the largest side
// over the distance; about 75 pixels across at 1440 lines and 60 degrees) is drawn with the
// coarse mesh, whose facets then stay within a pixel or so of the true outline.
constexpr float kCoarseBelowAngle = 0.06f;

// A shape no wider than this (the largest side of its box, metres), and no nearer a lamp in
// reach than its own size, takes that lamp's light at its corners.
constexpr float kLampsAtCornersSize = 1.5f;

struct DrawBatches {
    std::vector<ShapeInstance> instances;  // the opaque runs' instances, then the translucent
    std::vector<DrawRun> opaque;
    std::vector<DrawRun> translucent;
    size_t culled = 0;  // shapes left out as wholly outside the view
    // The shapes in the order they are drawn in, kept between frames so that building the
    // batches again allocates nothing once the vectors have grown.
    struct Sorted {
        const ShapeDraw* shape;
        float distance;
        bool pointLit;
        bool atCorners;
        bool coarse;
    };
    std::vector<Sorted> opaqueOrder, translucentOrder;
};

// Whether any part of the shape's box can be inside the view of `viewProj`.
bool InView(const ShapeDraw& shape, const glm::mat4& viewProj);

// `lights` are the point lights the shader takes; a shape whose box lies wholly outside their
// ranges goes to a run without them. Translucent runs are all drawn with them.
void BuildDrawBatches(const std::vector<ShapeDraw>& shapes, const glm::mat4& viewProj,
                      const Vec3& eye, const std::vector<PointLightDraw>& lights, DrawBatches& out);

}  // namespace gw::desktop
