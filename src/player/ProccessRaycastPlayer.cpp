/*
 * Switches off its own object when a collider tagged `Player_Tag` enters its trigger.
 */
#include "player/ProccessRaycastPlayer.h"

#include "boot/Tag.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void ProccessRaycastPlayer::OnTriggerEnter(gw::Collider& other) {
    if (HasTag(other.gameObject(), Tag::Player_Tag)) gameObject().SetActive(false);
}
