#include "display/LayerMaskProccess.h"

#include <memory>

gw::MaterialRef LayerMaskProccess::materialForRendering() const {
    const gw::MaterialRef& base = gw::Image::materialForRendering();
    // Without a material of its own the image draws with the plain UI one; its copy starts from
    // a plain material of the image's name.
    auto copy =
        base ? std::make_shared<gw::Material>(*base) : std::make_shared<gw::Material>("UI/Default");
    copy->SetInt(kStencilComp, kStencilNotEqual);
    return copy;
}
