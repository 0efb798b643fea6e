/*
 * Passes this trigger's id to the game controller when the player enters; other colliders are
 * ignored.
 */
#include "mechanisms/ProccessTru.h"

#include "boot/Tag.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "level/GameController.h"

void ProccessTru::OnTriggerEnter(gw::Collider& other) {
    if (!HasTag(other.gameObject(), Tag::Player_Tag)) return;
    if (GameController* gc = GameController::ins) gc->SetUpPlayer(true, id);
}
