#include "puzzles/CanGat.h"

#include "boot/ConstName.h"
#include "engine/core/Log.h"
#include "engine/motion/Animator.h"
#include "level/GameContext.h"
#include "level/LevelHud.h"
#include "puzzles/MayDap.h"

namespace {
constexpr int kPopUpLever = 27;
}

void CanGat::SetMayDap() {
    if (MayDap)
        MayDap->Ep();
    else
        gw::Log::Warning("CanGat '{}': no machine", name());
    SetAni();
    if (LevelHud* ui = GameContext::Of(engine()).hudScreen()) ui->SetPopUp(kPopUpLever, "X2Speed");
}

void CanGat::SetAni() {
    if (Animator) Animator->SetInteger(ConstName::Status, kPulled);
}
