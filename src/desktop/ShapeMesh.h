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

// The mesh of a primitive; `segments` sets the roundness of spheres, capsules and cylinders.
MeshData BuildShapeMesh(ShapeKind kind, int segments = 24);

}  // namespace gw::desktop
