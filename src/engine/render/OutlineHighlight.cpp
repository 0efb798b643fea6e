#include "engine/render/OutlineHighlight.h"

namespace gw {

OutlineHighlight::OutlineHighlight() {
    SetReceivesFrameHooks(false);
    SetReceivesPhysicsMessages(false);
}

}  // namespace gw
