/*
 * Sets the door's closed status when the chosen walker enters, and can relock its single control.
 */
#include "mechanisms/SetClosedDoor.h"

#include "boot/Tag.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "mechanisms/OpenDoor.h"

void SetClosedDoor::OnTriggerEnter(gw::Collider& other) {
    const Tag who = CheckBot ? Tag::Sheriff : Tag::Player_Tag;
    if (!HasTag(other.gameObject(), who)) return;
    if (OpenDoor) {
        OpenDoor->SetAniDoor(OpenDoor::kClosed);
        if (checkUnlockLight && OpenDoor->Btn_OpenDoor) OpenDoor->Btn_OpenDoor->SetLock();
    }
    // Reached even when no door is assigned, so the trigger is used up either way.
    gameObject().SetActive(false);
}
