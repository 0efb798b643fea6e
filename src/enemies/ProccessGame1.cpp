/*
 * Plays the opening as one sequence of waits and starts the longer actions on their own objects,
 * so they run beside it. Absent doors, birds or managers are skipped without stopping the clock.
 */
#include "enemies/ProccessGame1.h"

#include "audio/AudioManagers.h"
#include "boot/Pref.h"
#include "enemies/ChimProccess.h"
#include "enemies/ProccessSheriff.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Checked.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "level/GameController.h"
#include "level/Map1.h"
#include "level/MapController.h"
#include "mechanisms/OpenDoor.h"
#include "ui/UiManager.h"

namespace {

// Null covers a missing holder, an index outside the list and an empty entry alike.
OpenDoor* ChapterDoor(int index) {
    Map1* map = MapController::Ins ? MapController::Ins->Map1 : nullptr;
    if (!map) {
        gw::Log::Warning("ProccessGame1: no chapter-one holder, door {} skipped", index);
        return nullptr;
    }
    OpenDoor* const* door = gw::ElementAt(map->openDoors, index, "Map1.openDoors");
    return door ? *door : nullptr;
}

}  // namespace

gw::Sequence ProccessGame1::ProccessGame(float time) {
    // With a time of 15, door 1 opens at 12 s, the first bird starts at 15, the second at 20, door
    // 0 closes at 23 and the mission shows at 26.
    co_await gw::WaitForSeconds(time - 3);
    if (OpenDoor* door1 = ChapterDoor(1)) door1->Fn_OpenAni();

    co_await gw::WaitForSeconds(3);
    if (ChimProccess* first = chimProccesses[0]) {
        // Activation comes first because the bird's OnEnable moves it to its perch, which would
        // displace a flight already started.
        first->gameObject().SetActive(true);
        first->StartMove();
    }
    if (AudioManagers* audio = AudioManagers::Ins) {
        audio->SetSfx(audio->ChimAttack, 1);
        if (GameController* gc = GameController::ins)
            gc->StartSequence(gc->SetMusic(audio->story4, 1, 4));
    }

    co_await gw::WaitForSeconds(5);
    if (ChimProccess* second = chimProccesses[1]) second->StartMove();
    if (sheriff) sheriff->StartSequence(sheriff->Proccess1());

    co_await gw::WaitForSeconds(3);
    if (OpenDoor* door0 = ChapterDoor(0)) door0->SetAniDoor(OpenDoor::kClosed);

    co_await gw::WaitForSeconds(3);
    if (UiManager* ui = UiManager::ins) ui->SetUiMission(1);
}

void ProccessGame1::SetAudioWarring(bool status) {
    if (!Pref::GetSfx(engine()) || !Warrning) return;
    Warrning->SetMute(status);
    Warrning->Play();
}
