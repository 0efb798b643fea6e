#pragma once
// The chapter root: the three chapters lie side by side under it, and only the current one is
// activated by the restore. Other components find the chapter holders through `Ins`. The
// restore copies the current chapter's template under this object's transform.

#include "engine/core/Component.h"

namespace gw {
class Transform;
}

class Map1;
class Map2;
class Map3;

class MapController : public gw::Behaviour {
    GW_COMPONENT(MapController, gw::Behaviour);

  public:
    static MapController* Ins;

    ::Map1* Map1 = nullptr;
    ::Map2* Map2 = nullptr;
    ::Map3* Map3 = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Camera cue 3: the shooting stage begins. Returns the stage, which the camera turns to.
    gw::Transform* ProccessPlayer3();
    // Three hits or more: the lift comes, the railing slides aside, the character moves again.
    void ProccessFinishMap1();
};
