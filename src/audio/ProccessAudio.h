#pragma once
// Fixed one-shot effects for the animation events of animated objects (a door's opening frame,
// a footstep, a shot...). Each plays its clip once at volume 1 on the shared effects source.

#include "engine/core/Component.h"

class ProccessAudio : public gw::Behaviour {
    GW_COMPONENT(ProccessAudio, gw::Behaviour);

  public:
    void OpenDoor();
    void PlayerMove();
    void Shotting();
    void ThangMaydi();
    void OpenTu();
    void Run();
};
