#pragma once
// Triangle meshes of the greybox primitives, built on the CPU in the engine's unit sizes (see
// engine/render/MeshShape.h). Pure data, so the shapes can be checked without a graphics context.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshShape.h"

namespace gw::desktop {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles; cross(b - a, c - a) points outwards
};

// The mesh of a primitive; `segments` sets the roundness of the round ones.
MeshData BuildShapeMesh(ShapeKind kind, int segments = 24);

// The box a primitive's mesh fills, in its own unit sizes: what the renderer culls by and what
// sizes the shadow under a shape.
struct LocalBounds {
    Vec3 min{-0.5f, -0.5f, -0.5f};
    Vec3 max{0.5f, 0.5f, 0.5f};
};
LocalBounds ShapeLocalBounds(ShapeKind kind);

// The size of that box (engine/render/MeshShape.h), which the models size their parts by: a
// box's is 1 x 1 x 1, a cylinder's 1 x 2 x 1, a ring's 1 x 0.25 x 1, a plane's 10 x 0 x 10.
Vec3 ShapeExtent(ShapeKind kind);

}  // namespace gw::desktop
