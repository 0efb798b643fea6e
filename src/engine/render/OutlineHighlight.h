#pragma once
// An outline around the object's meshes with an inner glow, for things the player can use. Only
// state: the desktop renderer draws it; glow effects animate `innerGlow`.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace gw {

class OutlineHighlight : public Component {
    GW_COMPONENT(OutlineHighlight, Component);

  public:
    bool highlighted = true;
    // Strength of the glow inside the outline: 0 none, 1 full (an animation may pass 1 briefly;
    // the renderer clamps).
    float innerGlow = 0.0f;
    Color outlineColor{1.0f, 0.85f, 0.2f, 1.0f};
    Color glowColor{1.0f, 0.9f, 0.5f, 1.0f};

    void SetHighlighted(bool on) { highlighted = on; }
    // Drawn now: highlighted, enabled and active.
    bool isShown() const { return highlighted && isActiveAndEnabled(); }
};

}  // namespace gw
