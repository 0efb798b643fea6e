/*
 * Adds a fixed-size list of blend shape weights to the renderer, all starting at 0. The count is
 * set at construction, and both accessors check the index against it.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace gw {

SkinnedMeshRenderer::SkinnedMeshRenderer(int blendShapeCount, std::vector<MaterialRef> materials,
                                         const Bounds& localBounds)
    : Renderer(std::move(materials), localBounds),
      weights_(static_cast<size_t>(std::max(0, blendShapeCount)), 0.0f) {}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= blendShapeCount()) {
        Log::Warning("mesh '{}' has no blend shape {}", name(), index);
        return 0.0f;
    }
    return weights_[static_cast<size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= blendShapeCount()) {
        Log::Warning("mesh '{}' has no blend shape {}", name(), index);
        return;
    }
    // Stored as given, with no clamp to the 0 to 100 range.
    weights_[static_cast<size_t>(index)] = weight;
}

}  // namespace gw
