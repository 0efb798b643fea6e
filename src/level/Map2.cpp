#include "level/Map2.h"

Map2::Map2() {
    SetReceivesFrameHooks(false);
}
