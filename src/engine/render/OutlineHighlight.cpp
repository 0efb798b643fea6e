#include "engine/render/OutlineHighlight.h"

namespace gw {}  // namespace gw
