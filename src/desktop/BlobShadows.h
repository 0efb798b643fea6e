#pragma once
// Soft round shadows under characters and items, found from the drawn shapes alone: straight
// below each caster, the top of the highest level surface (a floor, a table, a step) takes a
// dark disc the caster's width, fainter and smaller the higher the caster floats above it. A
// caster is an object with a character or item shape together with everything below it, so a
// figure made of several parts casts one shadow.

#include <cstddef>
#include <vector>

#include "desktop/FrameSnapshot.h"

namespace gw::desktop {

// The shapes [first, last) of a frame's list that belong to one caster.
struct ShadowCaster {
    size_t first = 0;
    size_t last = 0;
};

// Whether shapes of this role cast a shadow (characters and items) and whether they take one
// (the level's own surfaces).
bool CastsBlobShadow(ShapeRole role);
bool TakesBlobShadow(const ShapeDraw& shape);

// How far below a caster's bottom its shadow still falls, in metres.
inline constexpr float kBlobShadowReach = 2.5f;

std::vector<BlobShadowDraw> FindBlobShadows(const std::vector<ShapeDraw>& shapes,
                                            const std::vector<ShadowCaster>& casters);

}  // namespace gw::desktop
