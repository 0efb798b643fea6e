/*
 * Stores the chosen look; intensity keeps its in-class default of 1.
 */
#include "engine/render/CameraFilterEffect.h"

namespace gw {

CameraFilterEffect::CameraFilterEffect(CameraFilterLook l) : look(l) {}

}  // namespace gw
