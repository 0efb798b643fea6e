#pragma once
// Chapter three's holder: the laboratory's elevator, mini-games, pieces, card doors, key cards,
// the tank and the two-headed turtle. Inactive until the restore places the player in chapter
// three. The chapter's own operations come with its puzzles.

#include <vector>

#include "engine/Component.h"

namespace gw {
class GameObject;
class Transform;
}  // namespace gw

class Btn_OpenDoor;
class ControllerElevator;
class GunScript;
class MiniGame3;
class MiniGame4;
class OpenDoor;
class ProccessMap3;
class Rua2Dau;
class TuLanh;
class WaterHeal;

class Map3 : public gw::Behaviour {
  public:
    ControllerElevator* Elevator = nullptr;
    ::MiniGame3* MiniGame3 = nullptr;
    ProccessMap3* MainMap3 = nullptr;
    ::MiniGame4* MiniGame4 = nullptr;
    GunScript* Bullet = nullptr;
    ::WaterHeal* WaterHeal = nullptr;
    TuLanh* tuLanh = nullptr;
    // The turtle pieces lying about.
    std::vector<gw::GameObject*> ManhRuas;
    // The card-door controls, by record value.
    std::vector<Btn_OpenDoor*> OpenDoors;
    std::vector<OpenDoor*> Doors;
    // The key cards lying about, by colour.
    std::vector<gw::GameObject*> KeyCards;
    // What the camera looks at when the water fills up.
    gw::Transform* Target = nullptr;
    gw::GameObject* ConRua = nullptr;
    Rua2Dau* rua = nullptr;
    Btn_OpenDoor* BtnWin = nullptr;
    OpenDoor* CuaWIn = nullptr;
    gw::GameObject* ManhRua = nullptr;
    gw::GameObject* TayCam = nullptr;
    gw::GameObject* BanDieuKhien = nullptr;
    gw::GameObject* SetLightMap = nullptr;

    Map3();
};
