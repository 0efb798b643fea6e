#pragma once
// The drone's contact with the pads it flies into (tag "DroneMove"): a pillar switch reacts on
// every contact, a door button only while its door is shut. Popup 7 from pads is offered once
// per scene, other pad popups every time their pad opens a door.

#include "engine/core/Component.h"

class ProccessDrone : public gw::Behaviour {
    GW_COMPONENT(ProccessDrone, gw::Behaviour);

  public:
    static constexpr int kOncePopUp = 7;
    static constexpr int kPillarPopUp = 21;

    // Popup 7 has been offered by a pad.
    bool checkRoomWeapon = false;

    void OnTriggerEnter(gw::Collider& other) override;
};
