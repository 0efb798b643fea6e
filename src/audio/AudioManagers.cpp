/*
 * Keeps one audio hub alive across scene loads and plays clips through its two sources, effects
 * and music. Awake claims the static pointer, Start applies the stored mute settings, and
 * OnDestroy releases the pointer. Immediate calls act on the sources directly, while the timed
 * sequences look the hub up again through the pointer after each wait, so they end quietly once it
 * has gone.
 */
#include "audio/AudioManagers.h"

#include "boot/ConstName.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Checked.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

AudioManagers* AudioManagers::Ins = nullptr;

void AudioManagers::Awake() {
    if (Ins && Ins != this) {
        gw::Log::Warning("AudioManagers: an audio manager exists already; removing the new one");
        engine().Destroy(&gameObject());
        return;
    }
    Ins = this;
    engine().scenes().DontDestroyOnLoad(gameObject());
}

void AudioManagers::Start() {
    const gw::KeyStore& prefs = engine().prefs();
    // A missing key reads as 1, so sound is on by default; a stored value other than 1 mutes.
    if (SFX) SFX->SetMute(prefs.GetInt(ConstName::Sound, 1) != 1);
    if (Music) Music->SetMute(prefs.GetInt(ConstName::Music, 1) != 1);
}

void AudioManagers::OnDestroy() {
    // A removed duplicate fails this check, so it cannot clear the pointer to the surviving hub.
    if (Ins == this) Ins = nullptr;
}

void AudioManagers::SetSfx(const Clip& ac, float volue) {
    if (!SFX) return;
    if (!ac) {
        gw::Log::Warning("AudioManagers: no clip to play");
        return;
    }
    SFX->PlayOneShot(ac, volue);
}

// The clip is taken by value because the sequence runs on after the call returns; a reference
// could dangle during the wait.
gw::Sequence AudioManagers::SetSfx(Clip ac, float volue, float time) {
    co_await gw::WaitForSeconds(time);
    if (Ins) Ins->SetSfx(ac, volue);
}

void AudioManagers::SetSfx2(const Clip& ac, float volue) {
    if (!SFX) return;
    SFX->SetClip(ac);
    SFX->SetVolume(volue);
    SFX->Play();
}

void AudioManagers::SetMusic(const Clip& ac, float volue) {
    if (!Music) return;
    Music->SetClip(ac);
    Music->SetVolume(volue);
    Music->Play();
}

void AudioManagers::SetMusicSfx(bool music, bool sfx) {
    if (Music) Music->SetMute(!music);
    if (SFX) SFX->SetMute(!sfx);
}

void AudioManagers::PauseSound() {
    if (SFX) SFX->Pause();
    if (Music) Music->Pause();
}

void AudioManagers::ContinueSound() {
    if (SFX) SFX->UnPause();
    if (Music) Music->UnPause();
}

void AudioManagers::SetRandomAudioSheriff() {
    SetSfx(engine().random().Range(0, 2) == 0 ? story6 : story7, 1);
}

AudioManagers::Clip AudioManagers::Pick(const std::vector<Clip>& clips, int n, const char* what) {
    // The range is fixed per operation, not the list's length.
    const Clip* clip = gw::ElementAt(clips, engine().random().Range(0, n), what);
    // With n = 3 and only two clips, index 2 gives null, which SetSfx then logs and skips.
    return clip ? *clip : nullptr;
}

AudioManagers::Clip AudioManagers::LamNhamAudio() {
    return Pick(LamNhams, 2, "AudioManagers.LamNhams");
}

AudioManagers::Clip AudioManagers::Controller() {
    return Pick(Controls, 2, "AudioManagers.Controls");
}

AudioManagers::Clip AudioManagers::SetKhoi() {
    return Pick(Khoi, 2, "AudioManagers.Khoi");
}

AudioManagers::Clip AudioManagers::SetNo() {
    return Pick(No, 3, "AudioManagers.No");
}

gw::Sequence AudioManagers::Burst(Clip (AudioManagers::*pick)()) {
    for (int i = 0; i < 4; ++i) {
        // The first sound has no wait, so the four fall at 0, 0.3, 0.6 and 0.9 s.
        if (i > 0) co_await gw::WaitForSeconds(kBurstGap);
        if (!Ins) co_return;
        Ins->SetSfx((Ins->*pick)(), 1);
    }
}

gw::Sequence AudioManagers::SetBomNo() {
    return Burst(&AudioManagers::SetNo);
}

gw::Sequence AudioManagers::SetXiGas() {
    return Burst(&AudioManagers::SetKhoi);
}
