#pragma once
// The aim ray of the guns: from the main camera through the middle of the view, 100 units,
// against the layers "line", "wall" and "Default", so a wall in front of a target takes the shot.

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"

namespace gw {
struct RaycastHit;
}

class BiaDan;

class RayCastGun : public gw::Behaviour {
    GW_COMPONENT(RayCastGun, gw::Behaviour);

  public:
    static constexpr float kRange = 100.0f;

    // The last point hit.
    gw::Vec3 target{0, 0, 0};
    gw::LayerMask layerMask;

    void Start() override;

    // The point aimed at (the zero vector when the ray hits nothing); `bd` becomes the target
    // struck, or null when the hit object is not a shooting target.
    gw::Vec3 SetRayCast(BiaDan*& bd);
    // The same ray without the target lookup.
    gw::Vec3 SetRayCast2();

  private:
    bool Cast(gw::RaycastHit& hit);
};
