/*
 * Runs a claw machine: the joystick steers the claw in x and z, and a grab lowers and lifts it
 * with tweens. Update steers while IsMove holds; GetJoy clears it and starts the way down, after
 * which MoveDown waits and lifts. SetMove may come in mid-grab, so playing_ and grabbing_ are kept
 * apart and together decide when steering returns.
 */
#include "puzzles/ProccessMinigame3_3.h"

#include <algorithm>

#include "audio/AudioManagers.h"
#include "boot/Pref.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/motion/TweenEngine.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr float kClawSeconds = 1.0f;
constexpr float kGrabWait = 0.5f;
}  // namespace

ProccessMinigame3_3::ProccessMinigame3_3() = default;

void ProccessMinigame3_3::Update() {
    const float h = joystick ? joystick->Horizontal() : 0.0f;
    const float v = joystick ? joystick->Vertical() : 0.0f;
    if (IsMove) {
        // A centred joystick gives {0, 0, 14}, the lever's resting tilt; v = 1 gives 14 - kTilt
        // about z.
        if (CongTac) CongTac->transform().SetEulerAngles({-kTilt * h, 0, 14 - kTilt * v});
        if (TayCam) {
            gw::Transform& claw = TayCam->transform();
            const float dt = engine().time().deltaTime;
            // Vertical input moves the claw along +x and horizontal input along -z; dt keeps the
            // pace independent of the frame rate.
            gw::Vec3 p = claw.position() + gw::Vec3{v * dt * speed, 0, -h * dt * speed};
            // std::clamp needs a low bound no greater than the high one. The max turns a reversed
            // pair such as 3 and 1 into 3 and 3, which pins the claw at 3.
            p.x = std::clamp(p.x, minCamAngleX, std::max(minCamAngleX, maxCamAngleX));
            p.z = std::clamp(p.z, minCamAngleZ, std::max(minCamAngleZ, maxCamAngleZ));
            claw.SetPosition(p);
        }
        if (h != 0 || v != 0) {
            if (!IsRun) {
                IsRun = true;
                RunAudio(true);
                gw::Log::Info("ProccessMinigame3_3: the claw moves");
                if (Joy) Joy->SetActive(false);
            }
            return;
        }
    }
    // Also reached while steering is off, so during a grab the motor stops once the stick is let
    // go.
    if (IsRun && h == 0 && v == 0) {
        IsRun = false;
        if (aus && Pref::GetSfx(engine())) aus->Pause();
        if (Joy) Joy->SetActive(true);
    }
}

void ProccessMinigame3_3::SetMove(bool status) {
    gw::Transform& t = transform();
    t.SetPosition(status ? kPlayPosition : kRestPosition);
    t.SetEulerAngles(status ? kPlayEuler : gw::Vec3{0, 0, 0});
    playing_ = status;
    // Entered while a grab still runs, the claw is steered once it is back up.
    IsMove = status && !grabbing_;
    if (Joy) Joy->SetActive(status);
    // Left with the stick held: the motor stops with the claw.
    if (!status && IsRun) {
        // Without this, Update would stop the motor only once the stick was centred.
        IsRun = false;
        RunAudio(false);
    }
}

void ProccessMinigame3_3::RunAudio(bool status) {
    if (!Pref::GetSfx(engine()) || !aus) return;
    if (status) {
        if (AudioManagers* audio = AudioManagers::Ins) aus->SetClip(audio->Controller());
        aus->Play();
    } else {
        aus->Pause();
    }
}

void ProccessMinigame3_3::MoveClaw(float height, std::function<void()> then) {
    if (!TayCam) {
        gw::Log::Warning("ProccessMinigame3_3: no claw");
        // The continuation runs even without a claw, so the grab still moves on to its next stage.
        if (then) then();
        return;
    }
    gw::Transform& claw = TayCam->transform();
    gw::Vec3 to = claw.position();
    to.y = height;
    engine()
        .ModuleOrCreate<gw::TweenEngine>()
        .Move(claw, to, kClawSeconds)
        .OnComplete(std::move(then));
}

void ProccessMinigame3_3::GetJoy() {
    // IsMove stays false during a grab, so further presses are ignored until the claw is back up.
    if (!IsMove) return;
    IsMove = false;
    grabbing_ = true;
    const gw::Ref<ProccessMinigame3_3> self(this);
    MoveClaw(kClawDown, [self] {
        if (ProccessMinigame3_3* m = self.get(); m && m->gameObject().activeInHierarchy())
            m->StartSequence(m->MoveDown());
    });
    if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->GapLen, 1);
}

gw::Sequence ProccessMinigame3_3::MoveDown() {
    // A full grab takes about 2.5 s: 1 s down, this 0.5 s and 1 s up.
    co_await gw::WaitForSeconds(kGrabWait);
    const gw::Ref<ProccessMinigame3_3> self(this);
    MoveClaw(kClawUp, [self] {
        if (ProccessMinigame3_3* m = self.get()) {
            m->grabbing_ = false;
            // Reads playing_ as it stands now: leaving in mid-grab gives false, leaving and coming
            // back gives true.
            m->IsMove = m->playing_;
        }
    });
}
