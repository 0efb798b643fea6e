#pragma once
// Something drawn: a list of material slots, an enabled flag and the box the mesh occupies.
// State only; the desktop renderer draws it. The world bounds are what the game samples random
// points from (the mini-games place their items inside a renderer's box).

#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace gw {

class Renderer : public Component {
    GW_COMPONENT(Renderer, Component);

  public:
    // `localBounds` is the mesh's box in the object's own space.
    explicit Renderer(std::vector<MaterialRef> materials = {}, const Bounds& localBounds = {});

    // The material slots. A slot may hold null (drawn with the renderer's fallback).
    const std::vector<MaterialRef>& materials() const { return materials_; }
    void SetMaterials(std::vector<MaterialRef> materials) { materials_ = std::move(materials); }
    // The material in `slot`, or null (logged) when the slot does not exist.
    Material* GetMaterial(int slot) const;
    // The first slot's material, or null.
    Material* material() const { return materials_.empty() ? nullptr : materials_[0].get(); }
    // Replaces the material in `slot`; refused (logged) when the slot does not exist.
    void SetMaterial(int slot, MaterialRef material);

    const Bounds& localBounds() const { return localBounds_; }
    void SetLocalBounds(const Bounds& b) { localBounds_ = b; }
    // The axis-aligned world box around the transformed local box.
    Bounds bounds() const;

    // Draw order among renderers that sort (sprites, overlays): higher draws later, on top.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

  private:
    std::vector<MaterialRef> materials_;
    Bounds localBounds_;
    int sortingOrder_ = 0;
};

// The plain mesh renderer the scenes use; the same class under the name the game knows.
using MeshRenderer = Renderer;

}  // namespace gw
