/*
 * Switches the player's light to the opposite of IsOn when the player enters, and fades the main
 * light to match.
 */
#include "mechanisms/SetLight.h"

#include "boot/Tag.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/motion/TweenEngine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "level/GameController.h"
#include "player/ProccessPlayer.h"

void SetLight::OnTriggerEnter(gw::Collider& other) {
    if (!HasTag(other.gameObject(), Tag::Player_Tag)) return;
    GameController* gc = GameController::ins;
    if (gc && gc->ProccessPlayer && gc->ProccessPlayer->light)
        gc->ProccessPlayer->light->SetActive(!IsOn);
    // With IsOn true the fade ends at 0.8, otherwise at 0; the player's light has already changed
    // at once.
    if (lightMain)
        engine().ModuleOrCreate<gw::TweenEngine>().Intensity(*lightMain, IsOn ? kOnIntensity : 0.0f,
                                                             kFadeSeconds);
}
