/*
 * Deactivates its own object as soon as a collider with the player's tag enters.
 */
#include "player/ProccessRaycastPlayer.h"

#include "boot/ConstName.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"

void ProccessRaycastPlayer::OnTriggerEnter(gw::Collider& other) {
    if (other.gameObject().CompareTag(ConstName::Player_Tag)) gameObject().SetActive(false);
}
