// Chapter two's gift actions: they all act through the chapter-two holder. The gift map that
// names them is filled in PopUpGifts.cpp.

#include "engine/core/Log.h"
#include "level/GameController.h"
#include "level/Map2.h"
#include "level/MapController.h"
#include "ui/PopUpmanager.h"

namespace {
Map2* Chapter2(const char* gift) {
    Map2* m2 = MapController::Ins ? MapController::Ins->Map2 : nullptr;
    if (!m2) gw::Log::Warning("PopUpmanager: no chapter-two holder for the gift {}", gift);
    return m2;
}
}  // namespace

void PopUpmanager::Get1Book() {
    Map2* m2 = Chapter2("Get1Book");
    if (!m2) return;
    if (!GameController::ins) {
        gw::Log::Warning("PopUpmanager: no level controller for the gift Get1Book");
        return;
    }
    m2->Get1Book(GameController::ins->Sach);
}

void PopUpmanager::GetX2Book() {
    if (Map2* m2 = Chapter2("GetX2Book")) m2->GetX2Book();
}

void PopUpmanager::AutoSortX2() {
    if (Map2* m2 = Chapter2("SortAutoX2Book")) m2->AutoSortX2();
}

void PopUpmanager::RaisePillarX2() {
    if (Map2* m2 = Chapter2("RaisePillar")) m2->MovePillars();
}
