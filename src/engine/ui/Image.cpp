/*
 * Keeps an image's sprite and fill state, cleaning values as they are stored so that sizes stay
 * finite and non-negative.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace gw {

void Image::SetSprite(std::string name, Vec2 pixelSize) {
    spriteName_ = std::move(name);
    const bool valid = std::isfinite(pixelSize.x) && std::isfinite(pixelSize.y) &&
                       pixelSize.x >= 0 && pixelSize.y >= 0;
    spriteSize_ = spriteName_.empty() || !valid ? Vec2{0, 0} : pixelSize;
}

void Image::ClearSprite() {
    spriteName_.clear();
    spriteSize_ = {0, 0};
}

void Image::SetNativeSize() {
    if (!hasSprite()) return;
    if (RectTransform* rt = rectTransform()) {
        rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
        rt->SetSizeDelta(spriteSize_);
    }
}

void Image::SetFillAmount(float f) {
    // std::clamp would let a NaN through, so it is stopped here; 1.5 becomes 1, while infinity
    // leaves the old amount.
    if (!std::isfinite(f)) return;
    fillAmount_ = std::clamp(f, 0.0f, 1.0f);
}

}  // namespace gw
