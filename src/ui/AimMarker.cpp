#include "ui/AimMarker.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "level/GameController.h"
#include "player/ProccessRayCast.h"
#include "ui/EventUi.h"
#include "ui/UiManager.h"

namespace {

bool Up(const gw::GameObject* go) {
    return go && go->activeInHierarchy();
}

// A screen that takes the game away from the view: the marker would only sit on top of it.
bool ScreenUp(const UiManager& ui) {
    if (Up(ui.UiPauseGame) || Up(ui.GameOverUi) || Up(ui.GameFinishUi) || Up(ui.TutorialStart))
        return true;
    // The drone tutorial (hint 0) stops the view ray and points at its own button.
    return !ui.tutorial1.empty() && Up(ui.tutorial1.front());
}

ProccessRayCast* ViewRay() {
    if (GameController::ins && GameController::ins->ProccessRayCast)
        return GameController::ins->ProccessRayCast;
    return EventUi::instance ? EventUi::instance->ProccessRayCast : nullptr;
}

}  // namespace

AimMarker::State AimMarker::Current() {
    const UiManager* ui = UiManager::ins;
    const ProccessRayCast* ray = ViewRay();
    if (!ui || !ray || !ray->isActiveAndEnabled() || ScreenUp(*ui)) return State::Hidden;
    const EventUi* events = EventUi::instance;
    const bool selected = events && events->item;
    const bool usable = selected && (Up(ui->Btn_interact) || Up(ui->Btn_DroneMove));
    if (usable) return State::Usable;
    // The first pickup stops the ray until its button is pressed; otherwise a stopped ray means
    // the view is not the player's to aim.
    return ray->IsRun ? State::Idle : State::Hidden;
}

void AimMarker::LateUpdate() {
    const State next = Current();
    if (shownOnce_ && next == state_) return;
    shownOnce_ = true;
    Show(next);
}

void AimMarker::Show(State s) {
    state_ = s;
    if (marker) marker->SetActive(s != State::Hidden);
    if (useTicks) useTicks->SetActive(s == State::Usable);
    if (dot) dot->SetColor(s == State::Usable ? kUsableColor : kIdleColor);
    if (marker) {
        const float side = (s == State::Usable ? kUsableSize : kIdleSize) + 2 * kRim;
        gw::RectTransform::Ensure(*marker).SetSizeDelta({side, side});
    }
}
