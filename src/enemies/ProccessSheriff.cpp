/*
 * Moves the sheriff through chapter one by combining a path follower, which walks him, with
 * rotation tweens, which turn him. PauseMove and SetResume form a pair: the first saves his
 * heading and turns him to Target, the second turns him back and lets the follower go on. Both
 * read checkMove again when their turn ends, so a change made during a turn is settled then.
 * SetMoveAgain handles the end of each path by the number in its name. The timed steps are
 * sequences, and turns are not cancelled, so completion steps must cope with state that changed
 * since the turn began.
 */
#include "enemies/ProccessSheriff.h"

#include "audio/AudioManagers.h"
#include "boot/Tag.h"
#include "enemies/ChimProccess.h"
#include "enemies/ComeHereAu.h"
#include "enemies/ProccessInteracBot.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Checked.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/motion/Animator.h"
#include "engine/motion/PathFollower.h"
#include "engine/motion/TweenEngine.h"
#include "engine/motion/WaypointPath.h"
#include "engine/physics/Collider.h"
#include "level/GameController.h"
#include "level/Map1.h"
#include "level/MapController.h"
#include "player/ProccessPlayer.h"
#include "services/AnalyticsSet.h"
#include "ui/EventUi.h"
#include "ui/UiManager.h"

namespace {

Map1* ChapterOne() {
    return MapController::Ins ? MapController::Ins->Map1 : nullptr;
}

// Path numbers the sheriff reacts to.
constexpr int kPathOpening = 1;
constexpr int kPathEscort = 2;
constexpr int kPathFinal = 5;
constexpr int kPathStage = 6;

}  // namespace

ProccessSheriff::ProccessSheriff() = default;

void ProccessSheriff::Start() {
    ControllerMap = MapController::Ins;
}

// LookAt would fight a running turn over his rotation, which is why SetResume, Proccess1 and
// FirePlayer clear CheckLook before they turn him.
void ProccessSheriff::Update() {
    if (CheckLook && Target) transform().LookAt(*Target);
}

// The suffix holds no capital L, so a name without one yields no number. Its leading blank also
// helps short numbers: "Path_L5 (WaypointPath)" gives the two characters "5 ", which PathNumber
// trims to 5.
std::string ProccessSheriff::PathText(const gw::WaypointPath& path) {
    return path.gameObject().name() + " (WaypointPath)";
}

// --- helpers ---------------------------------------------------------------------------------

gw::Vec3 ProccessSheriff::FacingEuler(const gw::Vec3& point) const {
    // Pitch and roll stay 0, so a point above or below him does not tip him over.
    return {0, gw::math::FacingHeading(transform().position(), point), 0};
}

void ProccessSheriff::Turn(const gw::Vec3& euler, std::function<void()> onDone) {
    // A turn never cancels another: every turn's completion step still runs.
    auto tween = engine().ModuleOrCreate<gw::TweenEngine>().Rotate(transform(), euler, timeRo);
    if (onDone) tween.OnComplete(std::move(onDone));
}

void ProccessSheriff::SetSensor(int index, bool active) {
    ProccessInteracBot** sensor = gw::ElementAt(ProccessInteracBotl, index, "sheriff sensors");
    if (sensor && *sensor) (*sensor)->gameObject().SetActive(active);
}

void ProccessSheriff::SetSensors(bool active) {
    SetSensor(0, active);
    SetSensor(1, active);
}

bool ProccessSheriff::BirdOut() const {
    return chimProccesses[0] && chimProccesses[0]->gameObject().activeSelf();
}

// With `onlyIfOut` false both birds are moved whatever the state of bird 0; PauseMove and
// SetResume pass false because they have tested BirdOut themselves.
void ProccessSheriff::CarryBirds(int status, gw::Transform* parent, bool onlyIfOut) {
    if (onlyIfOut && !BirdOut()) return;
    for (ChimProccess* bird : chimProccesses)
        if (bird) bird->ProccessBird(status, parent);
}

// The index counts entries of Map1.pathToadSters and is not the number in a path's name. The
// result can be null, so callers that use the path directly must test it.
gw::WaypointPath* ProccessSheriff::PathAt(int index) const {
    Map1* map = ChapterOne();
    if (!map) {
        gw::Log::Warning("ProccessSheriff: no chapter-one holder, path {} unknown", index);
        return nullptr;
    }
    gw::WaypointPath* const* path = gw::ElementAt(map->pathToadSters, index, "Map1.pathToadSters");
    return path ? *path : nullptr;
}

gw::Transform* ProccessSheriff::PlayerTransform() const {
    GameController* gc = GameController::ins;
    if (!gc || !gc->ProccessPlayer) return nullptr;
    return &gc->ProccessPlayer->transform();
}

// The sequence is started on the game controller, so the narration is not tied to the sheriff's
// own active state.
void ProccessSheriff::Narrate(gw::AudioClipRef clip, float delay) {
    if (GameController* gc = GameController::ins)
        gc->StartSequence(gc->SetMusic(std::move(clip), 1, delay));
}

// A step that arrives while he is inactive is dropped, not kept for later.
void ProccessSheriff::Run(gw::Sequence seq) {
    if (!gameObject().activeInHierarchy()) {
        gw::Log::Warning("ProccessSheriff: inactive, a timed step is skipped");
        return;
    }
    StartSequence(std::move(seq));
}

// --- phases ----------------------------------------------------------------------------------

void ProccessSheriff::SetAni(int status) {
    if (anim) anim->SetInteger("status", status);
}

void ProccessSheriff::OnTriggerEnter(gw::Collider& other) {
    if (!HasTag(other.gameObject(), Tag::Player_Tag) || checkMoveFirst) return;
    // This latch lets one touch start one leg; further touches are ignored until Proccess3 clears
    // it.
    checkMoveFirst = true;
    CheckLook = false;
    RotationSheriff();
    if (CheckPath2) {
        if (AudioManagers* audio = AudioManagers::Ins) Narrate(audio->story9, 1.5f);
        CheckPath2 = false;
    }
}

void ProccessSheriff::StartMove() {
    SetAni(kWalk);
    if (sm) sm->StartMove();
    if (AudioManagers* audio = AudioManagers::Ins) Narrate(audio->story1, 4);
}

void ProccessSheriff::RotationSheriff() {
    SetAni(kWalk);
    CarryBirds(1, &transform(), true);
    const gw::Vec3 e = transform().eulerAngles();
    SetSensor(0, true);
    if (sm) {
        // He walks on from where he stands: the leg's first point is reached by walking, not
        // by a jump.
        sm->moveToPath = true;
        // StartMove sets the leg going and Pause holds it at once, so he turns on the spot and the
        // completion step only has to resume.
        sm->StartMove();
        sm->Pause();
    }
    // The sum may pass 360: from 270 it gives 450, the same heading as 90.
    Turn({e.x, e.y + 180.0f, e.z}, [this] {
        SetSensor(1, true);
        CheckStart = true;
        if (sm) {
            sm->moveToPath = true;
            sm->Resume();
        }
        // checkMove may have been cleared during the turn. PauseMove then halts the follower
        // resumed just above and saves the new heading for the way back.
        if (!checkMove) {
            Target = PlayerTransform();
            PauseMove(kWait);
        }
    });
}

void ProccessSheriff::PauseMove(int SetAniStay, std::function<void()> onStopped) {
    const gw::Vec3 e = transform().eulerAngles();
    // Saved before the turn below changes it, since SetResume and Proccess1 turn back to this
    // heading. Repeat360 brings each angle into range, so -90 is kept as 270.
    BotRotaion = {gw::math::Repeat360(e.x), gw::math::Repeat360(e.y), gw::math::Repeat360(e.z)};
    if (sm) sm->Pause();
    // The birds go over to his own parent before he turns; as his children they would swing round
    // with him.
    if (BirdOut()) CarryBirds(0, transform().parent(), false);
    // Without a target he turns to the heading he already has, so the completion step still runs
    // after the usual time.
    const gw::Vec3 face = Target ? FacingEuler(Target->position()) : transform().eulerAngles();
    Turn(face, [this, SetAniStay, onStopped = std::move(onStopped)] {
        CheckLook = true;
        // He was released while still turning, so he goes straight back to walking; the standing
        // animation and `onStopped` are skipped.
        if (checkMove) {
            SetResume();
            return;
        }
        SetAni(SetAniStay);
        if (onStopped) onStopped();
    });
}

void ProccessSheriff::SetResume() {
    SetAni(kWalk);
    CheckLook = false;
    Turn(BotRotaion, [this] {
        if (BirdOut()) CarryBirds(1, &transform(), false);
        // Cleared a second time because the end of an overlapping PauseMove turn may have set it
        // since this turn began.
        CheckLook = false;
        if (sm) sm->Resume();
        // If the player drops behind 1 s into this turn, he still finishes it at 3 s, then stops
        // again and faces the target at 6 s, with the default timeRo.
        if (!checkMove) PauseMove(kWait);
    });
}

void ProccessSheriff::SetMoveAgain() {
    gw::WaypointPath* current = sm ? sm->path() : nullptr;
    if (!current) {
        gw::Log::Warning("ProccessSheriff: a path ended without a current path");
        return;
    }
    const std::optional<int> n = PathNumber(PathText(*current));
    if (!n) {
        gw::Log::Warning("ProccessSheriff: path '{}' carries no number",
                         current->gameObject().name());
        return;
    }
    // These numbers come from names and differ from the indices given to PathAt: the end of path 1
    // switches entry 0 off and entry 1 on, and the end of path 5 assigns entry 3.
    switch (*n) {
        case kPathOpening: {
            CheckLook = true;
            Target = PlayerTransform();
            if (GameController* gc = GameController::ins; gc && gc->ProccessPlayer)
                gc->ProccessPlayer->StartSequence(gc->ProccessPlayer->ContinueMovePlayer(true, 0));
            if (gw::WaypointPath* p0 = PathAt(0)) p0->gameObject().SetActive(false);
            gw::WaypointPath* p1 = PathAt(1);
            if (p1) p1->gameObject().SetActive(true);
            SetAni(kWait);
            // The next path is assigned but not started; RotationSheriff starts it once the player
            // touches him.
            if (sm) {
                sm->Stop();
                sm->SetPath(p1);
            }
            break;
        }
        case kPathEscort:
            SetAni(kStand);
            break;
        case kPathFinal: {
            SetAni(kStand);
            for (ChimProccess* bird : chimProccesses)
                if (bird) bird->CheckFinish();
            if (sm) {
                sm->Stop();
                sm->SetPath(PathAt(3));
            }
            if (GameController* gc = GameController::ins; gc && gc->CheckDataFinish())
                if (UiManager* ui = UiManager::ins) ui->SetUiMission(3);
            if (AudioManagers* audio = AudioManagers::Ins) Narrate(audio->story8, 0);
            break;
        }
        case kPathStage:
            SetAni(kStand);
            // The sensors go off and the birds are detached before the turn towards the stage, so
            // neither the player's movements nor his own rotation disturb the scene.
            SetSensors(false);
            for (ChimProccess* bird : chimProccesses) {
                if (!bird) continue;
                bird->SetAni(0);
                bird->transform().SetParent(nullptr, true);
            }
            Run(SetRotaionSheriff());
            break;
        default:
            break;
    }
}

// The stage is looked up after the wait, not before it. With the default timeRo the facing
// animation begins 4 s after the path ends: 1 s of waiting and 3 s of turning.
gw::Sequence ProccessSheriff::SetRotaionSheriff() {
    co_await gw::WaitForSeconds(1);
    Map1* map = ChapterOne();
    if (!map || !map->BiaDan) {
        gw::Log::Warning("ProccessSheriff: no shooting stage to face");
        co_return;
    }
    Turn(FacingEuler(map->BiaDan->transform().position()), [this] { SetAni(kFacing); });
}

void ProccessSheriff::RotationCameraBot(gw::Transform* target, std::function<void()> onStopped) {
    // Must be false before PauseMove, whose completion step would otherwise walk him on and drop
    // `onStopped`.
    checkMove = false;
    SetSensors(false);
    Target = target;
    PauseMove(kFacing, std::move(onStopped));
}

// Releases him from the stop made by RotationCameraBot. With the default timeRo he walks after 6
// s: 3 s of waiting, then the 3 s turn in SetResume.
void ProccessSheriff::SetOpenDoor1() {
    SetSensors(true);
    checkMove = true;
    Run(SetResumeLater(3));
}

gw::Sequence ProccessSheriff::SetResumeLater(float time) {
    co_await gw::WaitForSeconds(time);
    SetResume();
}

// Needs a heading saved by an earlier PauseMove; BotRotaion is otherwise still zero.
gw::Sequence ProccessSheriff::Proccess1() {
    if (AudioManagers* audio = AudioManagers::Ins) Narrate(audio->story5, 1);
    SetAni(kWalk);
    CheckLook = false;
    Turn(BotRotaion, [this] {
        if (sm) sm->Resume();
    });
    // With the default timeRo the follower resumes at 3 s, so the speed set here at 2 s is in
    // place before he moves off.
    co_await gw::WaitForSeconds(2);
    SetAni(kRun);
    if (sm) sm->speed = kRunSpeed;
}

void ProccessSheriff::Proccess2() {
    gameObject().SetActive(true);
    for (ChimProccess* bird : chimProccesses) {
        if (!bird) continue;
        bird->gameObject().SetActive(true);
        bird->SetAni(1);
    }
    if (!sm) return;
    // Replaces the running speed that Proccess1 leaves on the follower.
    sm->speed = kFinalWalkSpeed;
    sm->SetPath(PathAt(2));
    sm->StartMove();
}

// Arms the trigger again: the next touch starts another leg, and CheckPath2 makes that leg play
// its narration.
void ProccessSheriff::Proccess3() {
    SetAni(kWait);
    checkMoveFirst = false;
    CheckPath2 = true;
    if (ComeHereAu) ComeHereAu->SetEnabled(true);
    SetSensors(true);
}

void ProccessSheriff::ProccessRevive1() {
    checkMoveFirst = true;
    // A walk in progress would carry him away from the spot again.
    if (sm) sm->Stop();
    if (Map1* map = ChapterOne(); map && map->ReviveSheriff)
        transform().SetPosition(map->ReviveSheriff->position());
    else
        gw::Log::Warning("ProccessSheriff: no revive spot; he stays where he is");
    // With bird 0 inactive BirdOut is false, so later stops and starts leave the birds alone.
    for (ChimProccess* bird : chimProccesses)
        if (bird) bird->gameObject().SetActive(false);
    SetAni(kWalk);
}

gw::Sequence ProccessSheriff::FirePlayer() {
    if (Gun) Gun->SetActive(true);
    for (ChimProccess* bird : chimProccesses)
        if (bird) bird->transform().SetParent(nullptr, true);
    SetAni(kStand);
    co_await gw::WaitForSeconds(3);
    CheckLook = false;
    gw::Transform* player = PlayerTransform();
    // The player's position is taken after the wait. Without a player he keeps his heading, and
    // the turn still ends in the shot and the game over.
    const gw::Vec3 face = player ? FacingEuler(player->position()) : transform().eulerAngles();
    AnalyticsSet::SetEvent(engine(), "LosedGame_1_2");
    Turn(face, [this] {
        SetAni(kFire);
        Run(ShottingPlayer());
        if (UiManager* ui = UiManager::ins) ui->StartSequence(ui->SetOver(1, LossKind::Sheriff));
    });
}

gw::Sequence ProccessSheriff::ShottingPlayer() {
    co_await gw::WaitForSeconds(0.5f);
    if (!Bullet) co_return;
    // Detached first, so that his own movement does not carry the bullet along during its 0.2 s
    // flight.
    Bullet->SetParent(nullptr, true);
    GameController* gc = GameController::ins;
    gw::Transform* aim = gc && gc->ProccessPlayer ? gc->ProccessPlayer->target2 : nullptr;
    if (!aim) {
        gw::Log::Warning("ProccessSheriff: the player has no point to aim at");
        co_return;
    }
    engine().ModuleOrCreate<gw::TweenEngine>().Move(*Bullet, aim->position(), 0.2f);
}

// --- path-event operations -------------------------------------------------------------------

void ProccessSheriff::SetPath(gw::WaypointPath* path) {
    if (!sm) return;
    sm->SetPath(path);
    sm->StartMove();
}

void ProccessSheriff::SetPathContainer(gw::WaypointPath* path) {
    if (sm) sm->SetPath(path);
}

gw::Sequence ProccessSheriff::SetAudioSFx(gw::AudioClipRef clip, float time) {
    co_await gw::WaitForSeconds(time);
    if (aus && clip) aus->PlayOneShot(clip);
}

// Replaces the clip held by the source, while SetAudioSFx plays its clip once and skips an empty
// one.
gw::Sequence ProccessSheriff::SetAudioSteriff(gw::AudioClipRef clip, float time) {
    co_await gw::WaitForSeconds(time);
    if (!aus) co_return;
    aus->SetClip(std::move(clip));
    aus->Play();
}

// Only the mute flag changes; nothing here pauses or stops the source.
void ProccessSheriff::SetPauseAudio(bool isPause) {
    if (aus) aus->SetMute(isPause);
}
