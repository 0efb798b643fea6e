#pragma once
// Reads the engine's world into a FrameSnapshot: the shapes of active objects with their
// highlights, the main camera's view (where the camera brain put it), the lights and the
// camera's filter look. Without a main camera the view is the renderer's default.

#include "desktop/FrameSnapshot.h"

namespace gw {
class Engine;
}

namespace gw::desktop {

struct GatherOptions {
    // The debug view (F3): trigger volumes are drawn, translucent, in their role's colour.
    bool showTriggers = false;
};

FrameSnapshot GatherFrame(Engine& engine, const GatherOptions& options);

}  // namespace gw::desktop
