/*
 * Runs the level: it counts items, pins and key cards and starts the timed steps of the player,
 * sheriff, doors and cameras. A pickup goes through `SetData` to `CheckData`, which leads to the
 * countdown in `RunTime` or straight to `SetFinish`; `checkWin` lets the finish begin once until
 * `SetRevive1` clears it. Camera scenes are made of small sequences started together, each with
 * its own delay. `Start` must come before pickups, as it fills the clock that `SetData` compares.
 */
#include "level/GameController.h"

#include <algorithm>
#include <numeric>

#include "audio/AudioManagers.h"
#include "boot/CommaList.h"
#include "boot/Pref.h"
#include "enemies/Buff_low.h"
#include "enemies/ProccessGame1.h"
#include "enemies/ProccessSheriff.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Checked.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/motion/TweenEngine.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Light.h"
#include "level/GameContext.h"
#include "level/Map1.h"
#include "level/Map2.h"
#include "level/Map3.h"
#include "level/MapController.h"
#include "mechanisms/OpenDoor.h"
#include "mechanisms/Pin.h"
#include "player/PlayerMovement.h"
#include "player/ProccessPlayer.h"
#include "player/SetAniDrone.h"
#include "services/AnalyticsSet.h"
#include "ui/EventUi.h"
#include "ui/UiManager.h"

GameController* GameController::ins = nullptr;

namespace {
Map1* ChapterOne() {
    return MapController::Ins ? MapController::Ins->Map1 : nullptr;
}
}  // namespace

GameController::GameController() = default;

// The controller that wakes last takes both the static accessor and the context slot. A camera
// brain that is already set is kept.
void GameController::Awake() {
    ins = this;
    GameContext::Of(engine()).Enter(this);
    if (!CameraBrain) CameraBrain = engine().GetModule<gw::CameraBrain>();
}

void GameController::OnDestroy() {
    // A second controller may have taken `ins` over since; destroying this one must not clear
    // that.
    if (ins == this) ins = nullptr;
    GameContext::Of(engine()).Leave(this);
}

void GameController::Start() {
    SetTimeleft = SetTimeSup;
    if (AudioManagers* audio = AudioManagers::Ins)
        audio->SetMusic(audio->BackGroudGame, 1);
    else
        gw::Log::Warning("GameController: no audio manager, the game music does not play");
    if (Map1* map = ChapterOne())
        pins = map->pins;
    else
        gw::Log::Warning("GameController: no chapter-one holder, no pins");
    SetPlay();
}

// Starts a sequence on this controller. While the object is inactive the sequence is dropped, not
// queued, and the caller is not told.
void GameController::Run(gw::Sequence seq) {
    if (!gameObject().activeInHierarchy()) {
        gw::Log::Warning("GameController: inactive, a timed step is skipped");
        return;
    }
    StartSequence(std::move(seq));
}

void GameController::ContinueMovePlayer(bool status, float time) {
    if (!ProccessPlayer) {
        gw::Log::Warning("GameController: no player events, the player is not {}",
                         status ? "released" : "frozen");
        return;
    }
    ProccessPlayer->StartSequence(ProccessPlayer->ContinueMovePlayer(status, time));
}

void GameController::ReviveSheriff() {
    if (ProccessSheriff)
        ProccessSheriff->ProccessRevive1();
    else
        gw::Log::Warning("GameController: no sheriff to put back at his revive spot");
}

// True silences the warning and false lets it sound, so the countdown passes false and the finish
// true.
void GameController::SetAudioWarring(bool mute) {
    Map1* map = ChapterOne();
    if (map && map->ProccessGame1)
        map->ProccessGame1->SetAudioWarring(mute);
    else
        gw::Log::Info("GameController: no chapter-one game sequence, warning sound {} skipped",
                      mute ? "mute" : "unmute");
}

void GameController::SetPlay() {
    gw::Engine& e = engine();
    switch (Pref::GetPointSave(e)) {
        case 0:
            AnalyticsSet::SetStartGame(e, 1);
            AnalyticsSet::SetEvent(e, "PlayGame_1_0");
            break;
        case 1:
        case 2:
            AnalyticsSet::SetEvent(e, "PlayGame_1_1");
            break;
        case 3:
            AnalyticsSet::SetEvent(e, "PlayGame_2_1");
            AnalyticsSet::SetStartGame(e, 2);
            break;
        case 6:
            // The same value `SetLightMater(false)` gives these materials, so save point 6 begins
            // with their lights-out look.
            for (const gw::MaterialRef& m : materials)
                if (m) m->SetFloat("_Metallic", 1.0f);
            AnalyticsSet::SetEvent(e, "PlayGame_3_0");
            AnalyticsSet::SetStartGame(e, 3);
            break;
        default:
            break;
    }
}

// With five slots, 1, 1, 1, 0, 0 becomes 1, 1, 1, 1, 0 when index 3 is picked up: one slot is
// empty, so the countdown starts if the clock is still full.
void GameController::SetData(int index) {
    int* slot = gw::ElementAt(data, index, "GameController.data");
    if (!slot) return;
    *slot += 1;
    if (UiManager* ui = UiManager::ins) ui->SetData(data);
    // `CheckData` stands first because it also acts: it may begin the finish or set `CheckTime`
    // even when the clock is no longer full.
    if (CheckData() && SetTimeleft == SetTimeSup) {
        ReviveSheriff();
        Run(RunTime());
    }
}

// Overwrites a count without calling `CheckData`, so it can start neither the countdown nor the
// finish.
void GameController::SetAll(int id, int index) {
    int* slot = gw::ElementAt(data, id, "GameController.data");
    if (!slot) return;
    *slot = index;
    if (UiManager* ui = UiManager::ins) ui->SetData(data);
}

// True means exactly one slot is empty. A full set returns false, as it needs no countdown: it
// begins the finish here if handcuffs and bullets are complete, and otherwise just mutes the
// warning.
bool GameController::CheckData() {
    const auto empty = std::count(data.begin(), data.end(), 0);
    if (empty == 0) {
        SetAudioWarring(true);
        if (data[kHandcuffs] == kHandcuffsComplete && data[kBullets] == kBulletsComplete)
            SetFinish();
        return false;
    }
    if (empty == 1) {
        CheckTime = true;
        return true;
    }
    return false;
}

// Unlike `CheckData`, this starts nothing and ignores whether handcuffs and bullets are at their
// full counts.
bool GameController::CheckDataFinish() {
    const bool full = std::none_of(data.begin(), data.end(), [](int v) { return v == 0; });
    if (full) CheckTime = true;
    return full;
}

void GameController::StartRunTime() {
    ReviveSheriff();
    Run(RunTime());
}

// This sequence waits the whole countdown in one step and then calls the finish, while
// `SetTimeRun` ticks the visible clock beside it. If the finish has already begun, `checkWin`
// makes the last call do nothing.
gw::Sequence GameController::RunTime() {
    Map1* map = ChapterOne();
    if (data.size() > kBadge && data[kBadge] == 0 && map && map->arrowHuyHieu &&
        !map->arrowHuyHieu->activeSelf())
        map->arrowHuyHieu->SetActive(true);
    // Refilled before `SetTimeRun` starts, whose loop would end at once on a clock left at 0.
    SetTimeleft = SetTimeSup;
    Run(SetTimeRun());
    co_await gw::WaitForSeconds(SetTimeSup);
    SetFinish();
}

gw::Sequence GameController::SetTimeRun() {
    SetAudioWarring(false);
    if (UiManager* ui = UiManager::ins) {
        ui->SetActiveTime(true);
        // The clock reads its full length from the moment it appears, not what it last showed.
        ui->SetTimeRun(SetTimeleft);
    }
    // A clock of 3 shows 3, 2, 1, 0. A finish begun meanwhile ends the loop after the tick in
    // progress.
    while (SetTimeleft > 0 && !checkWin) {
        co_await gw::WaitForSeconds(1);
        SetTimeleft -= 1;
        if (UiManager* ui = UiManager::ins) ui->SetTimeRun(SetTimeleft);
    }
}

// Both the countdown's end and a complete set lead here, so `checkWin` is raised before any other
// step.
void GameController::SetFinish() {
    if (checkWin) return;
    checkWin = true;
    if (!CheckPlayer && EventUi::instance) EventUi::instance->SetPlayer();
    ContinueMovePlayer(false, 0);
    if (ProccessSheriff)
        ProccessSheriff->Proccess2();
    else
        gw::Log::Warning("GameController: no sheriff for the final walk");
    Proccess2();
    if (ProccessPlayer) ProccessPlayer->StartSequence(ProccessPlayer->SetCam(false, 6));
    if (UiManager* ui = UiManager::ins) ui->SetUiMission(false);
}

// Camera 3 takes over from 0 at once and hands back at 6 s. With a blend time of 2 s that return
// is over at 8 s, just when blending is set to 0.
void GameController::Proccess2() {
    SetAudioWarring(true);
    Run(BlendCamera(0, 2));
    Run(BlendCamera(8, 0));
    Run(ProccessCam(0, 3, 0));
    Run(ProccessCam(3, 0, 6));
    if (playerMovement) {
        playerMovement->StartSequence(playerMovement->SetPausePlayer(false, 1));
        playerMovement->StartSequence(playerMovement->SetPausePlayer(true, 12));
    }
    Map1* map = ChapterOne();
    if (!map) return;
    if (OpenDoor** door = gw::ElementAt(map->openDoors, 1, "Map1.openDoors"); door && *door)
        (*door)->Fn_OpenAni();
}

// `checkWin` must be cleared before `RunTime`; left set, it would stop the visible clock and turn
// the closing `SetFinish` away.
void GameController::SetRevive1() {
    checkWin = false;
    ReviveSheriff();
    Run(RunTime());
}

// Starts the whole scene and returns without waiting; the delays form the timeline. Camera 2 comes
// on at 0 s, 6 at 4 s, 7 at 6.5 s, 8 at 9 s, 9 at 11.5 s and 10 at 13 s. A null result means no
// television, though the other steps are already started.
gw::Transform* GameController::Proccess1() {
    if (AudioManagers* audio = AudioManagers::Ins) Run(SetMusic(audio->story3, 1, 0));
    if (UiManager* ui = UiManager::ins) ui->SetUiMission(false);
    Map1* map = ChapterOne();
    OpenDoor* const* door1 = map ? gw::ElementAt(map->openDoors, 1, "Map1.openDoors") : nullptr;
    if (ProccessPlayer && door1 && *door1)
        ProccessPlayer->StartSequence(
            ProccessPlayer->RotationCamera(&(*door1)->transform(), 0, false));
    Run(BlendCamera(0, 2));
    Run(BlendCamera(4, 1));
    Run(BlendCamera(17.2f, 0));
    Run(ProccessCam(0, 2, 0));
    Run(ProccessCam(2, 6, 4));
    Run(ProccessCam(6, 7, 6.5f));
    Run(ProccessCam(7, 8, 9));
    Run(ProccessCam(8, 9, 11.5f));
    Run(ProccessCam(9, 10, 13));
    Run(ProccessCam(2, 0, 15));
    if (map && map->ProccessGame1)
        map->ProccessGame1->StartSequence(map->ProccessGame1->ProccessGame(15));
    else
        gw::Log::Warning("GameController: no chapter-one game sequence for the birds");
    ContinueMovePlayer(true, 26);
    if (!map || !map->Tivi) {
        gw::Log::Warning("GameController: chapter one has no television");
        return nullptr;
    }
    return &map->Tivi->transform();
}

void GameController::Proccess3() {
    if (!ProccessSheriff) {
        gw::Log::Warning("GameController: no sheriff to end the shooting stage");
        return;
    }
    if (ProccessPlayer)
        ProccessPlayer->StartSequence(
            ProccessPlayer->RotationCamera(&ProccessSheriff->transform(), 0, false));
    ProccessSheriff->StartSequence(ProccessSheriff->FirePlayer());
}

gw::Sequence GameController::ProcceessGame1() {
    Map1* map = ChapterOne();
    // A missing or inactive door is passed over and does not hold up the sheriff's walk.
    if (OpenDoor* const* door0 = map ? gw::ElementAt(map->openDoors, 0, "Map1.openDoors") : nullptr;
        door0 && *door0 && (*door0)->gameObject().activeInHierarchy())
        (*door0)->StartSequence((*door0)->SetAni(OpenDoor::kOpen));
    co_await gw::WaitForSeconds(1);
    if (ProccessSheriff)
        ProccessSheriff->StartMove();
    else
        gw::Log::Warning("GameController: no sheriff for his first walk");
}

void GameController::SetOpenDoor1() {
    if (ProccessSheriff) ProccessSheriff->SetOpenDoor1();
    ContinueMovePlayer(true, 0);
}

void GameController::BomNo() {
    ContinueMovePlayer(false, 0);
    Run(SnackCamera());
}

void GameController::SetPin(int id) {
    Pin** pin = gw::ElementAt(pins, id, "GameController.pins");
    if (!pin) return;
    if (*pin) (*pin)->CheckPin = true;
    CheckGetDrone();
}

// Also hides the pins, which `SetPin` does not do. The drone check runs once, after the loop.
void GameController::SetPinAll() {
    for (Pin* pin : pins) {
        if (!pin) continue;
        pin->CheckPin = true;
        pin->gameObject().SetActive(false);
    }
    CheckGetDrone();
}

// An empty list is refused explicitly, because `all_of` is true for no elements, and an empty slot
// counts as a pin not held. Whatever sets `CheckDieuKhien` has to be followed by a call here for
// the drone to appear.
void GameController::CheckGetDrone() {
    const bool allPins = !pins.empty() && std::all_of(pins.begin(), pins.end(),
                                                      [](Pin* p) { return p && p->CheckPin; });
    if (!allPins || !CheckDieuKhien) return;
    CheckDrone = true;
    if (UiManager* ui = UiManager::ins) ui->Btn_Drone(true);
    if (SetAniDrone* ani = SetAniDrone::instance) ani->setAni();
}

void GameController::SetCard(int id) {
    if (int* c = gw::ElementAt(card, id, "GameController.card")) *c += 1;
}

// Adds to what `card` already holds: entries 1, 1, 3 raise slot 1 by two and slot 3 by one, and a
// second call would add them again.
void GameController::SetCard() {
    for (int n : CommaList::Entries(Pref::GetDataKeyCard(engine()))) SetCard(n);
    if (Map3* map = MapController::Ins ? MapController::Ins->Map3 : nullptr)
        map->SetKeyCard(card);
    else
        gw::Log::Warning("GameController: no chapter-three holder for the held key cards");
    if (UiManager* ui = UiManager::ins) ui->DisPlayerData();
}

int GameController::GetCard() const {
    return std::accumulate(card.begin(), card.end(), 0);
}

// The sound setting is read after the wait, so switching it off during the delay still keeps the
// clip from starting.
gw::Sequence GameController::SetMusic(Clip ac, float volue, float time) {
    co_await gw::WaitForSeconds(time);
    if (!Pref::GetSfx(engine())) co_return;
    if (!aus) {
        gw::Log::Warning("GameController: no story voice source");
        co_return;
    }
    aus->SetClip(std::move(ac));
    aus->SetVolume(volue);
    aus->Play();
}

gw::Sequence GameController::SetPause(bool pause, float time) {
    co_await gw::WaitForSeconds(time);
    if (!aus) co_return;
    if (pause)
        aus->Pause();
    else
        aus->UnPause();
}

// Undoes `SetDrone`: camera 0 serves the player and 1 the drone, and `CheckPlayer` tells
// `SetFinish` which is in use.
void GameController::SetPlayer() {
    SetCam(1, 0);
    CheckPlayer = true;
    if (ProccessPlayer) ProccessPlayer->SetMovePlayer(true);
}

void GameController::SetDrone() {
    SetCam(0, 1);
    CheckPlayer = false;
    if (ProccessPlayer) ProccessPlayer->SetMovePlayer(false);
}

// Records where the character stands, with -1 for the ground. While the character is on a pillar
// the ending is put off, even if `GetTruDestroy` is already true.
void GameController::SetUpPlayer(bool status, int id) {
    idTru = id;
    IsUp = status;
    IsDown = !status;
    if (id != -1 || !GetTruDestroy()) return;
    // Back on the ground with the way across gone: the buffalo's last charge.
    if (playerMovement) playerMovement->setMove();
    if (UiManager* ui = UiManager::ins) ui->SetUiPause(false);
    Map2* m2 = MapController::Ins ? MapController::Ins->Map2 : nullptr;
    if (m2 && m2->buff_Low)
        m2->buff_Low->SetStopBuff();
    else
        gw::Log::Warning("GameController: no buffalo for the arena's last charge");
    if (ProccessPlayer)
        ProccessPlayer->StartSequence(ProccessPlayer->SetGameOverMap2());
    else
        gw::Log::Warning("GameController: no player events for the arena's game over");
}

gw::GameObject* GameController::Camera(int id, const char* what) const {
    gw::GameObject* const* cam = gw::ElementAt(cameras, id, what);
    if (!cam) return nullptr;
    if (!*cam) gw::Log::Warning("GameController: camera {} is not set", id);
    return *cam;
}

// The halves are independent: a missing first camera does not keep the second from turning on.
void GameController::SetCam(int id1, int id2) {
    if (gw::GameObject* from = Camera(id1, "GameController.cameras")) from->SetActive(false);
    if (gw::GameObject* to = Camera(id2, "GameController.cameras")) to->SetActive(true);
}

gw::Sequence GameController::ProccessCam(int id1, int id2, float time) {
    co_await gw::WaitForSeconds(time);
    SetCam(id1, id2);
}

// The new blend time stays in force for later camera switches until another call changes it.
gw::Sequence GameController::BlendCamera(float time, float flex) {
    co_await gw::WaitForSeconds(time);
    if (CameraBrain)
        CameraBrain->defaultBlendTime = flex;
    else
        gw::Log::Warning("GameController: no camera brain, blend time {} not set", flex);
}

// The camera is looked up after the wait, so one that is missing by then just skips the shake.
gw::Sequence GameController::SnackCamera() {
    co_await gw::WaitForSeconds(1);
    if (gw::GameObject* cam = Camera(15, "GameController.cameras")) {
        engine()
            .ModuleOrCreate<gw::TweenEngine>()
            .ShakePosition(cam->transform(), 2.0f, 2.0f, 10, 90.0f, false, true)
            .SetEase(gw::Ease::InOutSine);
    }
}

// True is the lit look, with metallic at 0; false sets it to 1.
void GameController::SetMaterialMap3(bool status) {
    for (const gw::MaterialRef& m : materials)
        if (m) m->SetFloat("_Metallic", status ? 0.0f : 1.0f);
}

// The main light fades to 0.8 or 0 while the materials change at once. Turning it on also switches
// off the player's own light, which the other branch leaves as it is.
void GameController::SetLightMater(bool status) {
    auto& tweens = engine().ModuleOrCreate<gw::TweenEngine>();
    if (status) {
        if (LightMain) tweens.Intensity(*LightMain, 0.8f, 0.5f);
        SetMaterialMap3(true);
        if (ProccessPlayer && ProccessPlayer->light) ProccessPlayer->light->SetActive(false);
    } else {
        SetMaterialMap3(false);
        if (LightMain) tweens.Intensity(*LightMain, 0.0f, 0.5f);
    }
}
