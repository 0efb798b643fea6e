#include "level/Map3.h"

Map3::Map3() {
    SetReceivesFrameHooks(false);
}
