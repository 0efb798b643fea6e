#include "enemies/ProccessInteracBot.h"

#include "audio/AudioManagers.h"
#include "boot/Tag.h"
#include "enemies/ComeHereAu.h"
#include "enemies/ProccessSheriff.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "level/GameController.h"
#include "player/ProccessPlayer.h"

// Deactivating the sensor ends its rest before the rest's end could run; a sensor switched on
// again must be able to react, or the sheriff would walk away from the player for good.
void ProccessInteracBot::OnEnable() {
    checkProccess = true;
}

void ProccessInteracBot::TimeDelay() {
    checkProccess = true;
    if (!ps) return;
    for (ProccessInteracBot* other : ps->ProccessInteracBotl)
        if (other && other != this) other->checkProccess = true;
}

// A turn caused by one sensor rests both: while the sheriff turns, neither sensor turns him
// again; both still record the player, and the turn's end settles what they recorded.
void ProccessInteracBot::Rest() {
    checkProccess = false;
    if (ps)
        for (ProccessInteracBot* other : ps->ProccessInteracBotl)
            if (other) other->checkProccess = false;
    StartSequence(TimeDelayLater(kRestSeconds));
}

gw::Sequence ProccessInteracBot::TimeDelayLater(float time) {
    co_await gw::WaitForSeconds(time);
    TimeDelay();
}

void ProccessInteracBot::OnTriggerEnter(gw::Collider& other) {
    if (!In || !ps || !HasTag(other.gameObject(), Tag::Player_Tag)) return;
    if (ComeHereAu) ComeHereAu->SetEnabled(false);
    if (ps->checkMove) return;
    ps->checkMove = true;
    if (!ps->CheckStart || !checkProccess) return;
    StopAllSequences();
    if (GameController* gc = GameController::ins) gc->StartSequence(gc->SetPause(false, 0));
    ps->SetResume();
    Rest();
}

void ProccessInteracBot::OnTriggerExit(gw::Collider& other) {
    if (In || !ps || !HasTag(other.gameObject(), Tag::Player_Tag)) return;
    if (!ps->checkMove) return;
    ps->checkMove = false;
    if (!ps->CheckStart || !checkProccess) return;
    if (!ps->checkOpenDoor1) {
        if (GameController* gc = GameController::ins) {
            gc->StartSequence(gc->SetPause(true, 0));
            if (AudioManagers* audio = AudioManagers::Ins) audio->SetRandomAudioSheriff();
            // The resume belongs to this sensor, so the inner sensor's return can cancel it.
            StartSequence(gc->SetPause(false, kCallResumeSeconds));
        }
    }
    if (GameController* gc = GameController::ins; gc && gc->ProccessPlayer)
        ps->Target = &gc->ProccessPlayer->transform();
    ps->PauseMove(ProccessSheriff::kWait);
    Rest();
}
