#pragma once
// Chapter one's game sequence: the opening's timetable after the television (the second door,
// the birds' flights, the sheriff's run, the first door closing, the first mission) and the
// siren of the chapter's countdown.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace gw {
class AudioSource;
}

class ChimProccess;
class ProccessSheriff;

class ProccessGame1 : public gw::Behaviour {
    GW_COMPONENT(ProccessGame1, gw::Behaviour);

  public:
    ProccessSheriff* sheriff = nullptr;
    // The first and the second bird.
    std::array<ChimProccess*, 2> chimProccesses{};
    // The countdown's siren; its clip and looping are scene values.
    gw::AudioSource* Warrning = nullptr;

    // The timetable, `time` seconds long up to the first bird (15 from the television).
    gw::Sequence ProccessGame(float time);
    // With sound on: mutes (`status`) or unmutes the siren and restarts it from the beginning.
    void SetAudioWarring(bool status);
};
