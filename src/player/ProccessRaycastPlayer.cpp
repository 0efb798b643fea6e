#include "player/ProccessRaycastPlayer.h"

#include "boot/ConstName.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void ProccessRaycastPlayer::OnTriggerEnter(gw::Collider& other) {
    if (other.gameObject().CompareTag(ConstName::Player_Tag)) gameObject().SetActive(false);
}
