#pragma once
// Reads the engine's world into a FrameSnapshot: the shapes of active objects, the main
// camera's view, the lights and the filter look.

#include "desktop/FrameSnapshot.h"

namespace gw {
class Engine;
}

namespace gw::desktop {

struct GatherOptions {
    // The debug view (F3): trigger volumes are drawn, translucent, in their role's colour.
    bool showTriggers = false;
};

FrameSnapshot GatherFrame(const Engine& engine, const GatherOptions& options);

}  // namespace gw::desktop
