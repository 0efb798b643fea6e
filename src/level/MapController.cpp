#include "level/MapController.h"

MapController* MapController::Ins = nullptr;

MapController::MapController() {
    SetReceivesFrameHooks(false);
}

void MapController::Awake() {
    Ins = this;
}

void MapController::OnDestroy() {
    if (Ins == this) Ins = nullptr;
}
