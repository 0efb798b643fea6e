#pragma once
// An image drawn only outside the masks around it: a dimmed frame with a hole where the mask is
// (the tutorial spotlight). Each time the renderer asks for its material it gets a fresh copy of
// the image's normal material whose stencil test is inverted ("_StencilComp" = not equal), so the
// image shows where the enclosing mask's stencil is not set.

#include "engine/ui/Image.h"

class LayerMaskProccess : public gw::Image {
    GW_COMPONENT(LayerMaskProccess, gw::Image);

  public:
    // The stencil comparison "not equal".
    static constexpr int kStencilNotEqual = 6;
    static constexpr const char* kStencilComp = "_StencilComp";

    LayerMaskProccess() = default;
    gw::MaterialRef materialForRendering() const override;
};
