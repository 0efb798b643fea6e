/*
 * Turns the tagged volumes the player touches into game events such as camera cues, area markers,
 * save points and win or lose zones. `Start` fills a table from tag to handler, and
 * `OnTriggerEnter` looks the touched object up there; until the start delay has passed, touches
 * are dropped except area markers, which are held and applied afterwards. Several handlers pick
 * their case from digits in the object's name. Timed work runs as sequences on this component, or
 * on the HUD when it must outlive the player's object. Freezes and releases meet in `canMove` and
 * `moveCamPath`, which overlapping sequences share.
 */
#include "player/ProccessPlayer.h"

#include <cmath>

#include "audio/AudioManagers.h"
#include "boot/Pref.h"
#include "boot/Tag.h"
#include "enemies/Buff_low.h"
#include "enemies/Rua2Dau.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Checked.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/motion/TweenEngine.h"
#include "engine/physics/Collider.h"
#include "level/GameContext.h"
#include "level/GameController.h"
#include "level/Map2.h"
#include "level/Map3.h"
#include "level/MapController.h"
#include "player/PlayerMovement.h"
#include "player/SetCamControl.h"
#include "puzzles/ProccessMap3.h"
#include "services/AnalyticsSet.h"
#include "ui/EventUi.h"
#include "ui/UiManager.h"

namespace {

// 180 / pi: std::atan2 returns radians, the turns below take degrees.
constexpr float kRadToDeg = 57.29578f;

// The holders, when the scene has them.
Map2* Chapter2(gw::Engine& e) {
    return GameContext::Of(e).map2();
}
Map3* Chapter3(gw::Engine& e) {
    return GameContext::Of(e).map3();
}

// A step that belongs to a piece of the game this scene does not hold yet.
void Unavailable(std::string_view step) {
    gw::Log::Warning("ProccessPlayer: {} is not part of this scene; skipped", step);
}

// Starts a sequence on the HUD controller, so that it outlives the player's object (a lose
// sequence switches the player off and goes on).
void RunOnUi(gw::Engine& e, gw::Sequence (UiManager::*op)(float, float, int), float a, float b,
             int c) {
    UiManager* ui = GameContext::Of(e).hud();
    if (!ui) return Unavailable("the HUD");
    ui->StartSequence((ui->*op)(a, b, c));
}

}  // namespace

// Maps a save number to the label sent to analytics. The numbers do not follow the labels' order
// (11 is 3_1), and 3, 4 and 6 have none: they give an empty view, for which the caller sends
// nothing. The views point at string literals, so they stay valid.
std::string_view ProccessPlayer::SaveLabel(int n) {
    switch (n) {
        case 1:
            return "1_1";
        case 2:
            return "1_2";
        case 5:
            return "2_2";
        case 7:
            return "3_3";
        case 8:
            return "3_4";
        case 9:
            return "3_6";
        case 10:
            return "3_7";
        case 11:
            return "3_1";
        default:
            return {};
    }
}

// ---------------------------------------------------------------------------------------------
// Lifecycle and triggers.

GameContext& ProccessPlayer::Level() {
    return GameContext::Of(engine());
}

void ProccessPlayer::Start() {
    // Emptied first, since `emplace` keeps an entry that is already there and an earlier handler
    // would win.
    actions.clear();
    actions.emplace(Tag::SetCamera, [this](gw::GameObject& o) { SetCamera(o); });
    actions.emplace(Tag::BoxDrone, [this](gw::GameObject& o) { BoxDrone(o); });
    actions.emplace(Tag::PointSave, [this](gw::GameObject& o) { PointSave(o); });
    actions.emplace(Tag::GameOver, [this](gw::GameObject& o) { SetGameOver(o); });
    actions.emplace(Tag::SetPlayer, [this](gw::GameObject& o) { SetPlayer(o); });
    actions.emplace(Tag::Buff_low, [this](gw::GameObject& o) { SetBuff_Low(o); });
    actions.emplace(Tag::GameWin, [this](gw::GameObject& o) { SetGameWin(o); });
    CheckDelay = false;
    startAreas_.clear();
    Run(SetDelay());
    if (!pm) gw::Log::Warning("ProccessPlayer: no player movement");
    if (!sc) gw::Log::Warning("ProccessPlayer: no camera control");
    if (!Camera) gw::Log::Warning("ProccessPlayer: no camera pivot");
}

gw::Sequence ProccessPlayer::SetDelay() {
    co_await gw::WaitForSeconds(kStartDelay);
    CheckDelay = true;
    EnterStartArea();
}

// Applies the newest marker the player still stands in when the delay ends. With A entered before
// B, B counts; if B has been switched off, A does. The list is swapped out first, so nothing is
// held afterwards, and with no usable marker the area stays as it was.
void ProccessPlayer::EnterStartArea() {
    std::vector<gw::Ref<gw::GameObject>> held;
    held.swap(startAreas_);
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        gw::GameObject* marker = it->get();
        // A marker switched off meanwhile left without an exit; one retagged is no marker now.
        if (!marker || !marker->activeInHierarchy() || !HasTag(*marker, Tag::BoxDrone)) continue;
        BoxDrone(*marker);
        return;
    }
}

void ProccessPlayer::Update() {
    if (IsCheckLookat && Camera && target) Camera->transform().LookAt(*target);
}

void ProccessPlayer::OnTriggerEnter(gw::Collider& other) {
    gw::GameObject& obj = other.gameObject();
    if (!CheckDelay) {
        // Ignored for now; an area marker is remembered until it is left (see EnterStartArea).
        if (HasTag(obj, Tag::BoxDrone)) {
            // Erased before it is appended, so a marker is held once and in order of its last
            // entry: A, B, A leaves B, A.
            std::erase(startAreas_, gw::Ref<gw::GameObject>(&obj));
            startAreas_.emplace_back(&obj);
        }
        return;
    }
    const std::optional<Tag> tag = TagOf(obj);
    if (!tag) return LogUnknownTag("ProccessPlayer", obj);
    const auto it = actions.find(*tag);
    if (it == actions.end() || !it->second) return;
    // The handler may retag or switch off the volume; keep the handler alive across the call.
    const Handler handler = it->second;
    handler(obj);
}

void ProccessPlayer::OnTriggerExit(gw::Collider& other) {
    if (CheckDelay) return;
    std::erase(startAreas_, gw::Ref<gw::GameObject>(&other.gameObject()));
}

// Steps for an inactive player are dropped, not queued, and that includes a release meant to
// follow a freeze.
void ProccessPlayer::Run(gw::Sequence seq) {
    if (!gameObject().activeInHierarchy()) {
        gw::Log::Warning("ProccessPlayer: the player is inactive, a timed step is skipped");
        return;
    }
    StartSequence(std::move(seq));
}

// ---------------------------------------------------------------------------------------------
// Trigger handlers.

void ProccessPlayer::SetCamera(gw::GameObject& other) {
    GameController* gc = Level().level();
    if (!gc) return Unavailable("the level controller (camera cue)");
    // Before the drone is available the cue stays armed for a later entry.
    if (!gc->CheckDrone) return;
    const std::optional<int> digit = TrailingDigit(other.name());
    // A cue without a known number would freeze the player with nothing to release it.
    if (!digit || *digit < 1 || *digit > 7) {
        gw::Log::Warning("ProccessPlayer: camera cue '{}' has no cue number 1 to 7; ignored",
                         other.name());
        return;
    }
    if (!gc->CheckPlayer) {
        if (Level().events())
            Level().events()->SetPlayer();
        else
            Unavailable("handing control back from the drone");
    }
    // Cleared so that the cue plays once. This waits until the checks above have passed, since a
    // cue rejected there keeps its tag.
    SetTag(other, Tag::None);
    // Freezes walking and camera dragging. Cue 4 releases the player 6 s after its own 1 s wait,
    // cue 5 after 2 s, cue 6 after 4.5 s and cue 7 when its turn ends; the sequences this class
    // starts for cues 1 to 3 do not set `canMove` back.
    Run(ContinueMovePlayer(false, 0));

    switch (*digit) {
        case 1:
            gc->ProccessPlayer1();
            Run(SetCam(false, 6));
            gc->StartSequence(gc->ProcceessGame1());
            break;
        case 2:
            gc->ProccessPlayer2();
            if (Level().hud()) Level().hud()->DisPlayTutorial(true);
            break;
        case 3:
            if (gw::Transform* stage = Level().maps() ? Level().maps()->ProccessPlayer3() : nullptr)
                Run(RotationCamera(stage, 0, true));
            else
                Unavailable("the shooting stage");
            break;
        case 4:
            Run(ProccessCam4());
            AnalyticsSet::SetPlayGame(engine(), "2_3");
            break;
        case 5: {
            Map2* m2 = Chapter2(engine());
            if (m2 && m2->GiaSach)
                Run(RotationCamera(m2->GiaSach, 0, true));
            else
                Unavailable("chapter two's book shelf");
            Run(ContinueMovePlayer(true, 2));
            break;
        }
        case 6:
            gc->SetCamMinigame3();
            Run(ContinueMovePlayer(true, 4.5f));
            break;
        case 7: {
            Map3* m3 = Chapter3(engine());
            gw::GameObject* const* piece =
                m3 ? gw::ElementAt(m3->ManhRuas, 1, "Map3.ManhRuas") : nullptr;
            // Two tests: the outer pointer is null for a missing holder or index, the inner one
            // for an empty slot.
            if (piece && *piece)
                Run(RotationCameraXY(&(*piece)->transform(), 0, true));
            else
                Unavailable("chapter three's second turtle piece");
            break;
        }
        default:
            break;
    }
}

void ProccessPlayer::BoxDrone(gw::GameObject& other) {
    const std::optional<int> area = AreaNumber(other.name());
    if (!area) {
        gw::Log::Warning("ProccessPlayer: area marker '{}' has no two digits after its P",
                         other.name());
        return;
    }
    if (Level().events())
        Level().events()->AddressPlayer = *area;
    else
        Unavailable("the interaction controller (area marker)");
}

void ProccessPlayer::PointSave(gw::GameObject& other) {
    const std::optional<int> n = SavePointNumber(other.name());
    if (!n) {
        gw::Log::Warning("ProccessPlayer: save point '{}' does not end in two digits",
                         other.name());
        return;
    }
    gw::Engine& e = engine();
    // Numbers 10 and 11 are reported but do not become the point to resume from. Number 5 on a
    // name starting with L stores save point 5 and load point 5 and reports 2_2; number 10 without
    // the L stores nothing and reports 3_7.
    if (*n != 10 && *n != 11) {
        Pref::SetPointSave(e, *n);
        Pref::SetCheckSave(e, 1);
    }
    // `front` needs a non-empty name, which the digits found above guarantee.
    if (other.name().front() == 'L') Pref::SetPointLoadChapter(e, *n);
    if (const std::string_view label = SaveLabel(*n); !label.empty())
        AnalyticsSet::SetPlayGame(e, label);
    other.SetActive(false);
}

void ProccessPlayer::SetGameWin(gw::GameObject& other) {
    const std::optional<int> digit = TrailingDigit(other.name());
    if (!digit) {
        gw::Log::Warning("ProccessPlayer: win zone '{}' has no trailing digit", other.name());
        return;
    }
    gw::Engine& e = engine();
    // Without its tag the zone cannot win a second time.
    SetTag(other, Tag::None);
    if (Level().hud()) Level().hud()->SetRatePopUpStart();
    if (*digit == 2) {
        Map3* m3 = Chapter3(engine());
        if (m3 && m3->rua)
            m3->rua->StopRun();
        else
            Unavailable("stopping the two-headed turtle");
        RunOnUi(engine(), &UiManager::StartConverMap, 2, 1, 2);
    } else {
        Pref::SetPointLoadChapter(e, 6);
        Pref::SetPointSave(e, 6);
        RunOnUi(engine(), &UiManager::StartConverMap, 2, 1, 1);
        AnalyticsSet::SetEvent(e, "WinGame_2");
    }
    // Kept after the branch above, which may have just written the save point read here.
    if (Pref::GetPointSave(e) >= 8 && Pref::GetSfx(e)) {
        if (ProccessMap3* lab = ProccessMap3::Instance; lab && lab->aus)
            lab->aus->Stop();
        else
            Unavailable("stopping chapter three's warning loop");
    }
}

void ProccessPlayer::SetGameOver(gw::GameObject& other) {
    const std::optional<int> digit = TrailingDigit(other.name());
    // A zone without a digit still loses the game, with -1 as its number. The comparisons below
    // are false for an empty optional, so such a zone sends no event.
    if (UiManager* ui = Level().hud())
        ui->StartSequence(ui->SetOver(0, LoseZoneLoss(digit.value_or(-1))));
    else
        Unavailable("the HUD (game over)");
    if (digit == 2)
        AnalyticsSet::SetEvent(engine(), "LosedGame_3_4");
    else if (digit == 3)
        AnalyticsSet::SetEvent(engine(), "LosedGame_3_3");
}

void ProccessPlayer::SetBuff_Low(gw::GameObject& /*other*/) {
    if (UiManager* ui = Level().hud())
        ui->StartSequence(ui->SetOver(2, LossKind::Buffalo));
    else
        Unavailable("the HUD (game over)");
    AnalyticsSet::SetEvent(engine(), "LosedGame_2_2");
}

void ProccessPlayer::SetPlayer(gw::GameObject& other) {
    const std::optional<int> digit = TrailingDigit(other.name());
    if (!digit) {
        gw::Log::Warning("ProccessPlayer: floor trigger '{}' has no trailing digit", other.name());
        return;
    }
    // Digit 2 works once, as the trigger is switched off; digit 1 stays active and acts on every
    // entry; other digits do nothing.
    if (*digit == 2) {
        if (ProccessMap3* lab = ProccessMap3::Instance; lab && lab->Tang2)
            lab->Tang2->SetActive(true);
        else
            Unavailable("chapter three's second floor");
        other.SetActive(false);
    } else if (*digit == 1) {
        if (Level().level())
            Level().level()->SetUpPlayer(false, -1);
        else
            Unavailable("the level controller (ground trigger)");
    }
}

// ---------------------------------------------------------------------------------------------
// Freeze and release.

gw::Sequence ProccessPlayer::ContinueMovePlayer(bool status, float time) {
    // `status` false freezes, true releases. `canMove` and `moveCamPath` get opposite values, and
    // `setMove` runs both ways, so a stick held during the freeze does not carry over into the
    // release. Calls do not cancel one another: with a freeze at 0 s and a release at 4.5 s, the
    // last to fire decides.
    co_await gw::WaitForSeconds(time);
    if (Level().hud()) Level().hud()->SetUiPause(status);
    if (pm) {
        pm->canMove = status;
        pm->setMove();
    }
    if (sc) sc->moveCamPath = !status;
}

gw::Sequence ProccessPlayer::ContinueMove(float time, bool status) {
    co_await gw::WaitForSeconds(time);
    SetMovePlayer(status);
}

void ProccessPlayer::SetMovePlayer(bool status) {
    if (!pm) return;
    pm->canMove = status;
    pm->setMove();
}

gw::Sequence ProccessPlayer::SetCam(bool status, float time) {
    co_await gw::WaitForSeconds(time);
    if (sc) sc->moveCamPath = status;
}

gw::Sequence ProccessPlayer::SetParentPlayer(gw::Transform* parent, float time) {
    // The reference is taken before the wait because `parent` may be destroyed meanwhile. A null
    // `parent` is a valid request to detach, so the test below tells a lost platform from no
    // platform.
    const gw::Ref<gw::GameObject> parentObj = parent ? &parent->gameObject() : nullptr;
    co_await gw::WaitForSeconds(time);
    if (parent && !parentObj) {
        gw::Log::Warning("ProccessPlayer: the platform to ride is gone; the player stays put");
        co_return;
    }
    transform().SetParent(parent, true);
}

void ProccessPlayer::ProccessSavePoint3(gw::Transform* parent) {
    // A ride of 4.5 s: the player is attached and the step stopped, then both are undone together.
    // With the step running, input and gravity would move the character against the platform.
    // Without a movement component the attachment still takes place.
    Run(SetParentPlayer(parent, 0));
    Run(SetParentPlayer(nullptr, 4.5f));
    if (!pm) return Unavailable("the player's movement (lift ride)");
    Run(pm->SetPausePlayer(false, 0));
    Run(pm->SetPausePlayer(true, 4.5f));
}

void ProccessPlayer::SetMoveElevator(gw::Transform* parent, float time, bool Move) {
    // The layer changes at once, the parent and the step only after `time`. `Move` goes straight
    // into `SetPausePlayer`, where true means the step runs.
    const char* layer = Move ? "Player" : "NullBox";
    gameObject().SetLayer(gw::LayerMask::NameToLayer(layer));
    if (pm) Run(pm->SetPausePlayer(Move, time));
    Run(SetParentPlayer(parent, time));
}

void ProccessPlayer::SetLightMap3() {
    if (light) light->SetActive(true);
    if (Level().level()) Level().level()->SetLightMater(false);
}

// ---------------------------------------------------------------------------------------------
// Camera turns.

void ProccessPlayer::TurnCamera(const gw::Vec3& euler, std::function<void()> onDone) {
    if (sc) sc->tempCamTarget = {euler.x, euler.y};
    if (!Camera) {
        gw::Log::Warning("ProccessPlayer: no camera pivot to turn");
        // Callers hang a release on this callback, so it runs even when there is nothing to turn.
        if (onDone) onDone();
        return;
    }
    gw::Tween t =
        engine().ModuleOrCreate<gw::TweenEngine>().Rotate(Camera->transform(), euler, kTurnSeconds);
    if (onDone) t.OnComplete(std::move(onDone));
}

gw::Sequence ProccessPlayer::RotationCamera(gw::Transform* target_, float Time, bool callBack) {
    // Held across the wait, since the raw `target_` may be gone by the time it is read.
    const gw::Ref<gw::GameObject> targetObj = target_ ? &target_->gameObject() : nullptr;
    Run(ContinueMovePlayer(false, 0));
    co_await gw::WaitForSeconds(Time);
    if (!targetObj) {
        gw::Log::Warning("ProccessPlayer: nothing to turn the camera to");
        co_return;
    }
    const gw::Vec3 p = transform().position();
    const gw::Vec3 t = target_->position();
    // The heading from player to target, written as the opposite heading plus 180, so it lies from
    // 0 to 360. A target 5 units along +x gives atan2 of (-5, 0), which is -90, and so 90.
    const float yaw = 180.0f + std::atan2(p.x - t.x, p.z - t.z) * kRadToDeg;
    const gw::LifeId alive = lifeId();
    TurnCamera({0, yaw, 0}, [this, alive, callBack] {
        // Dragging resumes; walking waits for a release of its own.
        if (alive.alive() && callBack && sc) sc->moveCamPath = false;
    });
}

gw::Sequence ProccessPlayer::RotationCameraXY(gw::Transform* target_, float Time, bool callBack) {
    const gw::Ref<gw::GameObject> targetObj = target_ ? &target_->gameObject() : nullptr;
    Run(ContinueMovePlayer(false, 0));
    co_await gw::WaitForSeconds(Time);
    if (!targetObj) {
        gw::Log::Warning("ProccessPlayer: nothing to turn the camera to");
        co_return;
    }
    const gw::Vec3 p = transform().position();
    const gw::Vec3 t = target_->position();
    // The same heading without the half turn, from -180 to 180: a target 5 units along +x gives 90
    // here too.
    const float yaw = std::atan2(t.x - p.x, t.z - p.z) * kRadToDeg;
    const float a = std::atan2(t.y - p.y, t.z - p.z) * kRadToDeg;
    gw::Log::Info("roa{}", a);
    const float pitch = a - 90.0f;
    const gw::LifeId alive = lifeId();
    TurnCamera({pitch, yaw, 0}, [this, alive, callBack] {
        // Unlike `RotationCamera`, this releases walking as well as the camera when the turn ends.
        // With `callBack` false the player stays frozen until another step releases it.
        if (!alive.alive() || !callBack) return;
        Run(ContinueMovePlayer(true, 0));
        if (light) light->SetActive(true);
        if (Level().level()) Level().level()->SetLightMater(false);
    });
}

gw::Sequence ProccessPlayer::OpenDoor6(float time) {
    // Read before the turn below changes it, so that the camera can return to it. Only the yaw is
    // kept; the return sets pitch to 0.
    const float keptYaw = Camera ? Camera->transform().eulerAngles().y : 0.0f;
    Map2* m2 = Chapter2(engine());
    if (m2 && m2->buff_Low)
        Run(RotationCamera(&m2->buff_Low->transform(), 0, false));
    else
        Unavailable("chapter two's buffalo (look at it)");
    co_await gw::WaitForSeconds(time);
    const gw::LifeId alive = lifeId();
    TurnCamera({0, keptYaw, 0}, [this, alive] {
        if (alive.alive()) Run(ContinueMovePlayer(true, 0));
    });
}

gw::Sequence ProccessPlayer::ProccessCam4() {
    co_await gw::WaitForSeconds(1);
    GameController* gc = Level().level();
    // Checked again although `SetCamera` did so, because control may have gone back to the drone
    // during the wait.
    if (gc && !gc->CheckPlayer && Level().events()) Level().events()->SetPlayer();
    if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->TrauRong, 1);
    if (Map2* m2 = Chapter2(engine()))
        Run(m2->ProccessDomDom());
    else
        Unavailable("the buffalo's entrance");
    Run(ContinueMovePlayer(false, 0));
    Run(ContinueMovePlayer(true, 6));
    if (UiManager* ui = Level().hud()) ui->StartSequence(ui->SetDrone(6.1f, false));
    if (gc) gc->ProccessMap2_1();
}

gw::Sequence ProccessPlayer::SetGameOverMap2() {
    Map2* m2 = Chapter2(engine());
    target = m2 ? m2->DauBot2 : nullptr;
    if (!target) {
        gw::Log::Warning("ProccessPlayer: chapter two has no DauBot2 to look at");
        co_return;
    }
    Run(RotationCamera(target, 0, false));
    co_await gw::WaitForSeconds(1);
    // Raised a second after the turn starts, so that the per-frame aim in `Update` does not
    // compete with the tween from its first frame. The turn has no callback, so the freeze stays.
    IsCheckLookat = true;
}
