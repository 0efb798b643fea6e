/*
 * Runs the library robot as a small state machine in the physics step, with isRun choosing between
 * patrol and chase. On patrol, checkRun permits drawing a new destination and checkDistance marks
 * an arrival still to be handled; RunContinue links the two with a pause. Move1 switches to a
 * chase, and SetContinue returns to patrol when it arrives. SetAttackPlayer leaves both modes and
 * turns the robot to the player, while StopAgent disables the agent, without which neither
 * FixedUpdate nor Move1 does anything.
 */
#include "enemies/RandomMovement.h"

#include "audio/AudioManagers.h"
#include "boot/ConstName.h"
#include "boot/Pref.h"
#include "enemies/BotChilldren.h"
#include "enemies/ProccessBotMap2.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/motion/Animator.h"
#include "engine/motion/TweenEngine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "level/GameController.h"
#include "player/CameraShake.h"
#include "services/AnalyticsSet.h"
#include "ui/UiManager.h"

namespace {
constexpr float kTurnSeconds = 1.0f;
constexpr float kGameOverDelay = 2.0f;
constexpr float kPauseMin = 2.0f;
constexpr float kPauseMax = 3.0f;
}  // namespace

RandomMovement::RandomMovement() = default;

void RandomMovement::OnEnable() {
    // A fresh mumble each time the robot comes back; the old one ended or died with the object.
    RunAudio = Mumble();
}

void RandomMovement::Start() {
    centrePoint = RanDom();
}

gw::Transform* RandomMovement::RanDom() {
    // Without this test the refill loop below would never end, as it would keep adding nothing.
    if (centrePoints.empty()) {
        gw::Log::Warning("RandomMovement '{}': no centre points to patrol around",
                         gameObject().name());
        return nullptr;
    }
    while (points.empty()) points.insert(points.end(), centrePoints.begin(), centrePoints.end());
    // The upper bound is exclusive, so the index always fits. With three centres, three draws use
    // each once; the fourth refills the bag and may repeat the third.
    const int index = engine().random().Range(0, static_cast<int>(points.size()));
    delta = points[static_cast<std::size_t>(index)];
    points.erase(points.begin() + index);
    return delta;
}

bool RandomMovement::RandomPoint(const gw::Vec3& center, float spread, gw::Vec3& result) {
    gw::Random& rnd = engine().random();
    const gw::Vec3 u = rnd.InsideUnitSphere();
    const gw::Vec3 v = rnd.InsideUnitSphere();
    // The two offsets add up: with a spread of 4 the candidate can lie up to 8 units from the
    // centre, also above or below it.
    const gw::Vec3 candidate = center + u * spread + v * spread;
    if (auto hit = engine().ModuleOrCreate<gw::NavigationWorld>().SamplePosition(
            candidate, kProjectDistance)) {
        result = hit->position;
        return true;
    }
    result = gw::Vec3{0, 0, 0};
    return false;
}

void RandomMovement::FixedUpdate() {
    if (!agent || !agent->enabled()) return;
    // Outside patrol the only thing watched is the arrival of a chase, and only while the catch
    // zone exists and is not finished.
    if (!isRun) {
        if (IsMove1 && BotChilldren && !BotChilldren->isFinish &&
            agent->remainingDistance() <= agent->stoppingDistance)
            SetContinue();
        return;
    }
    // checkDistance lets each arrival be handled once; otherwise every physics step spent at the
    // destination would start another RunContinue.
    if (agent->remainingDistance() <= agent->stoppingDistance && checkDistance) {
        PauseNav();
        SetAni(RandomIdle());
        IsRunAttack = false;
        if (aus) {
            aus->SetLoop(false);
            aus->Stop();
        }
        checkDistance = false;
        StartSequence(RunContinue());
    }
    if (!checkRun) return;
    if (!centrePoint) centrePoint = RanDom();
    if (!centrePoint) return;
    gw::Vec3 next;
    // On failure checkRun and centrePoint stay as they are, so the next step tries another point
    // around the same centre.
    if (!RandomPoint(centrePoint->position(), range, next)) return;
    ResumeNav();
    SetSpeed(kWalkSpeed);
    SetAni(kWalk);
    // Drawn now for the next leg; the current one already has its point.
    centrePoint = RanDom();
    checkRun = false;
    point = next;
    agent->SetDestination(point);
    checkDistance = true;
}

// Sets checkRun after 2 to 3 s; the flag is read only in patrol mode, so it starts nothing during
// a chase.
gw::Sequence RandomMovement::RunContinue() {
    const float wait = engine().random().Range(kPauseMin, kPauseMax);
    co_await gw::WaitForSeconds(wait);
    checkRun = true;
}

void RandomMovement::SetRun(bool run) {
    // Set before StartRun because the mumbling loops only while isRun is true.
    isRun = run;
    if (run)
        StartRun();
    else
        StopRun();
}

void RandomMovement::Move1(const gw::Vec3& to) {
    if (!agent || !agent->enabled()) {
        // Finished robots stay where they stopped.
        gw::Log::Info("RandomMovement '{}': stopped for good, no chase", gameObject().name());
        return;
    }
    ResumeNav();
    SetSpeed(kRunSpeed);
    SetAni(kRun);
    // A chase that is merely redirected keeps its running loop instead of starting it afresh.
    if (!IsRunAttack) {
        IsRunAttack = true;
        if (AudioManagers* audio = AudioManagers::Ins) AudioRun(audio->XanhRun, true);
    }
    IsMove1 = true;
    IsMove2 = false;
    isRun = false;
    // The mumbling shares the audio source and would replace the running clip.
    StopRun();
    checkRun = false;
    checkDistance = true;
    point = to;
    agent->SetDestination(to);
}

// Patrol resumes with a pause before the first new point. checkDistance is still true from Move1,
// so the next physics step at the destination also passes through the patrol arrival, which
// silences the running loop.
void RandomMovement::SetContinue() {
    SetAni(kIdleAlt);
    IsMove1 = false;
    IsMove2 = false;
    checkRun = false;
    StartSequence(RunContinue());
    isRun = true;
    StartRun();
}

void RandomMovement::StopAgent() {
    isRun = false;
    StopRun();
    if (agent) agent->SetEnabled(false);
    SetAni(RandomIdle());
    if (Bot2) Bot2->isWin = true;
    if (BotChilldren) BotChilldren->isFinish = true;
}

gw::Sequence RandomMovement::RotationCamera(gw::Transform* to, float Time) {
    // Taken before the wait so that, if the robot is gone afterwards, the sequence ends without
    // touching its members.
    const gw::LifeId alive = lifeId();
    co_await gw::WaitForSeconds(Time);
    if (!alive.alive()) co_return;
    if (!to) {
        gw::Log::Warning("RandomMovement: attack without a target");
        co_return;
    }
    const float heading = gw::math::FacingHeading(transform().position(), to->position());
    engine()
        .ModuleOrCreate<gw::TweenEngine>()
        .Rotate(transform(), gw::Vec3{0, heading, 0}, kTurnSeconds)
        .OnComplete([this] {
            if (AudioManagers* audio = AudioManagers::Ins) AudioRun(audio->XanhAttack, false);
            if (UiManager* ui = UiManager::ins)
                ui->StartSequence(ui->SetOver(kGameOverDelay, LossKind::Robot));
            else
                gw::Log::Warning("RandomMovement: no HUD for the game over");
            if (CameraShake::instance) CameraShake::instance->ShakeCamera();
            SetAni(kAttack);
            AnalyticsSet::SetEvent(engine(), "LosedGame_2_1");
        });
}

// With IsMove1 and isRun both false, FixedUpdate neither draws patrol points nor handles arrivals,
// so it does not replace the attack animation.
void RandomMovement::SetAttackPlayer(gw::Transform* to) {
    StartSequence(RotationCamera(to, 0));
    IsMove1 = false;
    isRun = false;
    StopRun();
}

void RandomMovement::PauseNav() {
    if (!agent) return;
    agent->isStopped = true;
    // Zeroed as well, so the robot halts at once instead of coasting on.
    agent->SetVelocity(gw::Vec3{0, 0, 0});
}

void RandomMovement::ResumeNav() {
    if (agent) agent->isStopped = false;
}

void RandomMovement::SetSpeed(float speed) {
    if (agent) agent->speed = speed;
}

// Concerns the mumbling, not running; RunAudio is kept as a member so that StopRun can stop the
// same sequence.
void RandomMovement::StartRun() {
    if (RunAudio.valid()) StartSequence(RunAudio);
}

void RandomMovement::StopRun() {
    if (RunAudio.valid()) StopSequence(RunAudio);
}

// With sound effects off the source is still set up, and only the playing is left out.
void RandomMovement::AudioRun(const gw::AudioClipRef& clip, bool loop) {
    if (!aus) return;
    aus->SetClip(clip);
    aus->SetVolume(1);
    aus->SetLoop(loop);
    if (Pref::GetSfx(engine())) aus->Play();
}

void RandomMovement::StopAudio() {
    // Cleared even without a source, so the next Move1 starts the running loop again.
    IsRunAttack = false;
    if (!aus) return;
    aus->SetLoop(false);
    aus->Stop();
}

// Each round waits first, so the first mumble comes 2 s after the start and a skipped round cannot
// spin. The sound setting is read every round and takes effect without a restart.
gw::Sequence RandomMovement::Mumble() {
    while (isRun) {
        gw::Log::Info("RUn");
        co_await gw::WaitForSeconds(kMumbleEvery);
        if (!Pref::GetSfx(engine()) || !aus) continue;
        AudioManagers* audio = AudioManagers::Ins;
        if (!audio || audio->LamNhams.size() < 2) continue;
        // The index is 0 or 1, hence the check for two clips above; further clips are not used.
        aus->SetClip(audio->LamNhams[static_cast<std::size_t>(engine().random().Range(0, 2))]);
        aus->SetVolume(1);
        aus->Play();
    }
}

int RandomMovement::RandomIdle() {
    // The draw gives 1 or 2, so both idle states are equally likely.
    return engine().random().Range(1, 3) == 1 ? kIdle : kIdleAlt;
}

void RandomMovement::SetAni(int status) {
    if (Bot2 && Bot2->animator) Bot2->animator->SetInteger(ConstName::Status, status);
}
