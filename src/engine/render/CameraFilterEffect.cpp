#include "engine/render/CameraFilterEffect.h"

namespace gw {

CameraFilterEffect::CameraFilterEffect(CameraFilterLook l) : look(l) {
    SetReceivesFrameHooks(false);
}

}  // namespace gw
