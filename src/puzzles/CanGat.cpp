/*
 * Passes a lever pull to the machine; the lever animation and the pop-up follow even without one.
 */
#include "puzzles/CanGat.h"

#include "boot/ConstName.h"
#include "engine/core/Log.h"
#include "engine/motion/Animator.h"
#include "puzzles/MayDap.h"
#include "ui/UiManager.h"

namespace {
constexpr int kPopUpLever = 27;
}

void CanGat::SetMayDap() {
    if (MayDap)
        MayDap->Ep();
    else
        gw::Log::Warning("CanGat '{}': no machine", name());
    SetAni();
    if (UiManager* ui = UiManager::ins) ui->SetPopUp(kPopUpLever, "X2Speed");
}

// MayDap::FinishDap calls this alone, restoring the pose without a press.
void CanGat::SetAni() {
    if (Animator) Animator->SetInteger(ConstName::Status, kPulled);
}
