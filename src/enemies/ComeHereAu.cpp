#include "enemies/ComeHereAu.h"

#include "audio/AudioManagers.h"

void ComeHereAu::OnEnable() {
    StopSequence(calls_);
    calls_ = StartSequence(Calls());
}

// A sequence outlives a disabled component, so the calls stop here.
void ComeHereAu::OnDisable() {
    StopSequence(calls_);
}

gw::Sequence ComeHereAu::Calls() {
    for (;;) {
        co_await gw::WaitForSeconds(kCallSeconds);
        if (AudioManagers* audio = AudioManagers::Ins) audio->SetRandomAudioSheriff();
    }
}
