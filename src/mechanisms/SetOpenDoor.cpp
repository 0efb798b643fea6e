/*
 * Sets the door's open status directly when the sheriff enters, so no card is asked for, then
 * unlocks its control and deactivates the trigger.
 */
#include "mechanisms/SetOpenDoor.h"

#include "boot/Tag.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "mechanisms/OpenDoor.h"

void SetOpenDoor::OnTriggerEnter(gw::Collider& other) {
    if (!HasTag(other.gameObject(), Tag::Sheriff)) return;
    if (OpenDoor) {
        OpenDoor->SetAniDoor(OpenDoor::kOpen);
        if (OpenDoor->Btn_OpenDoor) OpenDoor->Btn_OpenDoor->SetUnLock();
    }
    gameObject().SetActive(false);
}
