/*
 * Runs the shooting stage's countdown as a single sequence that waits, shows the panel, counts
 * down through the HUD and then has `EventUi` end the stage. `StopTimeFire` hides the panel and
 * cancels the sequence, so the stage is then not ended from here.
 */
#include "ui/TimeLeft.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "ui/EventUi.h"
#include "ui/UiManager.h"

TimeLeft* TimeLeft::ins = nullptr;

namespace {
constexpr gw::Color kWhite{1, 1, 1, 1};
}

void TimeLeft::Awake() {
    ins = this;
}

void TimeLeft::OnDestroy() {
    if (ins == this) ins = nullptr;
}

void TimeLeft::StartTimeFire() {
    StartSequence(SetTimeLeft());
}

gw::Sequence TimeLeft::SetTimeLeft() {
    co_await gw::WaitForSeconds(kStartDelay);
    time = kSeconds;
    UiManager* ui = UiManager::ins;
    if (!ui) {
        gw::Log::Warning("TimeLeft: no HUD for the shot clock");
        co_return;
    }
    if (ui->TimeSupUi) ui->TimeSupUi->SetActive(true);
    if (ui->TimeSupTxt) ui->TimeSupTxt->SetColor(kWhite);
    // Zero is shown too: 15 down to 0 makes 16 steps of one second, so with the 5 s delay the
    // stage ends about 21 s after the start.
    while (time >= 0) {
        // Looked up again on each step, since the HUD may have gone during the wait.
        if (UiManager::ins) UiManager::ins->SetTimeRun(time);
        co_await gw::WaitForSeconds(1);
        time -= 1;
    }
    // The clock ran out: the stage ends with the hits counted so far.
    if (EventUi* events = EventUi::instance)
        events->StartSequence(events->SetWinMap());
    else
        gw::Log::Warning("TimeLeft: no interaction handler to end the stage");
}

void TimeLeft::StopTimeFire() {
    if (UiManager* ui = UiManager::ins) {
        if (ui->TimeSupUi) ui->TimeSupUi->SetActive(false);
        if (ui->TimeSupTxt) ui->TimeSupTxt->SetColor(kWhite);
    }
    StopAllSequences();
}
