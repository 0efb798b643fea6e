#include "mechanisms/Items.h"

namespace gw {

// A plain record: nothing to do per frame.
Items::Items() {
    SetReceivesFrameHooks(false);
}

Items::Items(gw::IdItem kind) : Items() {
    IdItem = kind;
}

}  // namespace gw
