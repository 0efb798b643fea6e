#pragma once
// A renderer whose mesh has blend shapes (morph targets); the game bends meshes by their weights
// (0 to 100 each, as authored).

#include <vector>

#include "engine/render/Renderer.h"

namespace gw {

class SkinnedMeshRenderer final : public Renderer {
    GW_COMPONENT(SkinnedMeshRenderer, Renderer);

  public:
    explicit SkinnedMeshRenderer(int blendShapeCount = 0, std::vector<MaterialRef> materials = {},
                                 const Bounds& localBounds = {});

    int blendShapeCount() const { return static_cast<int>(weights_.size()); }
    // The weight of blend shape `index`, or 0 (logged) when the mesh has no such shape.
    float GetBlendShapeWeight(int index) const;
    // Refused (logged) when the mesh has no such shape.
    void SetBlendShapeWeight(int index, float weight);

  private:
    std::vector<float> weights_;
};

}  // namespace gw
