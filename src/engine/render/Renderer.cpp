/*
 * Guards access to the material slots and derives the world box from the local one. The box is
 * recomputed from the transform on each call, so it follows a moved object without any update
 * step.
 */
#include "engine/render/Renderer.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace gw {

Renderer::Renderer(std::vector<MaterialRef> materials, const Bounds& localBounds)
    : materials_(std::move(materials)), localBounds_(localBounds) {}

Material* Renderer::GetMaterial(int slot) const {
    // The negative test must come before the cast to size_t, which would turn -1 into a huge
    // index.
    if (slot < 0 || slot >= static_cast<int>(materials_.size())) {
        Log::Warning("renderer '{}' has no material slot {}", name(), slot);
        return nullptr;
    }
    return materials_[static_cast<size_t>(slot)].get();
}

void Renderer::SetMaterial(int slot, MaterialRef material) {
    if (slot < 0 || slot >= static_cast<int>(materials_.size())) {
        Log::Warning("renderer '{}' has no material slot {}", name(), slot);
        return;
    }
    materials_[static_cast<size_t>(slot)] = std::move(material);
}

Bounds Renderer::bounds() const {
    const Transform& t = transform();
    // Starts inverted, so the first corner replaces both limits. lowest() is needed because min()
    // is the smallest positive float.
    Vec3 lo(std::numeric_limits<float>::max());
    Vec3 hi(std::numeric_limits<float>::lowest());
    // Bits 0, 1 and 2 of i pick the sign of x, y and z: i = 5 gives +x, -y, +z. Under rotation any
    // corner may be the outermost.
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner =
            localBounds_.center + Vec3{(i & 1) ? localBounds_.extents.x : -localBounds_.extents.x,
                                       (i & 2) ? localBounds_.extents.y : -localBounds_.extents.y,
                                       (i & 4) ? localBounds_.extents.z : -localBounds_.extents.z};
        const Vec3 w = t.TransformPoint(corner);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return Bounds::FromMinMax(lo, hi);
}

}  // namespace gw
