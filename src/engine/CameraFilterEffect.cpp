/*
 * Sets the chosen look and opts the component out of frame hooks.
 */
#include "engine/CameraFilterEffect.h"

namespace gw {

CameraFilterEffect::CameraFilterEffect(CameraFilterLook l) : look(l) {
    SetReceivesFrameHooks(false);
}

}  // namespace gw
