/*
 * Turns each animation event into a one-shot on the hub, naming the clip by member pointer so that
 * one helper serves all handlers; without a hub they do nothing.
 */
#include "audio/ProccessAudio.h"

#include "audio/AudioManagers.h"

namespace {

void Play(AudioManagers::Clip AudioManagers::*clip) {
    if (AudioManagers* a = AudioManagers::Ins) a->SetSfx(a->*clip, 1);
}

}  // namespace

void ProccessAudio::OpenDoor() {
    Play(&AudioManagers::OpenDoor);
}
void ProccessAudio::PlayerMove() {
    Play(&AudioManagers::FootStep);
}
void ProccessAudio::Shotting() {
    Play(&AudioManagers::Shotting);
}
void ProccessAudio::ThangMaydi() {
    Play(&AudioManagers::ThangMay);
}
void ProccessAudio::OpenTu() {
    Play(&AudioManagers::OpenTu);
}
void ProccessAudio::Run() {
    Play(&AudioManagers::QuaiRun);
}
