/*
 * Turns the component's frame hooks off as it is constructed.
 */
#include "engine/OutlineHighlight.h"

namespace gw {

OutlineHighlight::OutlineHighlight() {
    SetReceivesFrameHooks(false);
}

}  // namespace gw
