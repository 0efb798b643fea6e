#pragma once
// The in-scene advertising SDK, which places ads on surfaces inside the 3D scene. The game only
// starts it.

namespace gw {

class InSceneAds {
  public:
    virtual ~InSceneAds() = default;
    // Later calls do nothing.
    virtual void Start() = 0;
};

}  // namespace gw
