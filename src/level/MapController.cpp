/*
 * Publishes the chapter root through Ins and GameContext for as long as it exists, and directs two
 * turning points of chapter one: the start of the shooting stage and its finish. Both reach the
 * chapter's objects through Map1 and the shared services through their static instances.
 */
#include "level/MapController.h"

#include "audio/AudioManagers.h"
#include "enemies/ProccessSheriff.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/motion/TweenEngine.h"
#include "level/GameContext.h"
#include "level/GameController.h"
#include "level/Map1.h"
#include "mechanisms/MoveElevetor.h"
#include "player/PlayerMovement.h"
#include "ui/UiManager.h"

MapController* MapController::Ins = nullptr;

void MapController::Awake() {
    Ins = this;
    GameContext::Of(engine()).Enter(this);
}

void MapController::OnDestroy() {
    // Cleared only while it still points here, so destroying an old root does not wipe out a newer
    // one that has already run Awake.
    if (Ins == this) Ins = nullptr;
    GameContext::Of(engine()).Leave(this);
}

gw::Transform* MapController::ProccessPlayer3() {
    if (!Map1 || !Map1->BiaDan) {
        gw::Log::Warning("MapController: chapter one has no shooting stage");
        return nullptr;
    }
    Map1->BiaDan->SetActive(true);
    if (GameController* gc = GameController::ins) {
        gc->StartSequence(gc->SetShowCam3(50, 20, true));
        if (AudioManagers* audio = AudioManagers::Ins)
            gc->StartSequence(gc->SetMusic(audio->story10, 1, 0));
    }
    if (UiManager* ui = UiManager::ins) ui->SetUiMission(4);
    return &Map1->BiaDan->transform();
}

void MapController::ProccessFinishMap1() {
    GameController* gc = GameController::ins;
    if (gc && gc->ProccessSheriff) gc->ProccessSheriff->SetAni(0);
    if (Map1 && Map1->MoveElevetor) {
        ::MoveElevetor* lift = Map1->MoveElevetor;
        lift->StartSequence(lift->MoveEle(lift->target, 0));
    } else {
        gw::Log::Warning("MapController: chapter one has no lift");
    }
    // The slide is a tween that nothing here waits for, so the player can move again while the
    // railing is still on its way. A missing sheriff, lift or railing does not keep movement from
    // being restored.
    if (Map1 && Map1->LanCanWin)
        engine().ModuleOrCreate<gw::TweenEngine>().LocalMove(
            *Map1->LanCanWin, gw::Vec3{1.7085003f, -0.192f, 5.8350606f}, 2);
    if (gc && gc->playerMovement) {
        gc->playerMovement->canMove = true;
        gc->playerMovement->setMove();
    }
}
