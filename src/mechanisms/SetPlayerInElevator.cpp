/*
 * Sets the elevator's IsPlayr flag when the player enters and clears it on exit. Entries are not
 * counted, so the latest event decides its value.
 */
#include "mechanisms/SetPlayerInElevator.h"

#include "boot/Tag.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "mechanisms/ControllerElevator.h"

void SetPlayerInElevator::OnTriggerEnter(gw::Collider& other) {
    if (ControllerElevator && HasTag(other.gameObject(), Tag::Player_Tag))
        ControllerElevator->IsPlayr = true;
}

void SetPlayerInElevator::OnTriggerExit(gw::Collider& other) {
    if (ControllerElevator && HasTag(other.gameObject(), Tag::Player_Tag))
        ControllerElevator->IsPlayr = false;
}
