#pragma once
// Chapter three's holder: the laboratory's elevator, mini-games, pieces, card doors, key cards,
// the tank and the two-headed turtle. Inactive until the restore places the player in chapter
// three. Its operations restore the laboratory's card doors, pieces and key cards, and open the
// exit for the two-headed turtle.

#include <span>
#include <vector>

#include "engine/core/Component.h"

namespace gw {
class GameObject;
class Transform;
}  // namespace gw

class Btn_OpenDoor;
class ControllerElevator;
class GunScript;
class OpenDoor;
class ProccessMap3;
class ProccessMiniGame4;
class ProccessMinigame3_3;
class Rua2Dau;
class TuLanh;
class WaterHeal;

class Map3 : public gw::Behaviour {
    GW_COMPONENT(Map3, gw::Behaviour);

  public:
    ControllerElevator* Elevator = nullptr;
    ProccessMinigame3_3* MiniGame3 = nullptr;
    ProccessMap3* MainMap3 = nullptr;
    ProccessMiniGame4* MiniGame4 = nullptr;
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

    // The restore from save point 7 on: the pieces, machines and shapes, then the card doors
    // opened before.
    void SetOpen();
    // Hides the key cards held, by colour (`array[c]` > 0).
    void SetKeyCard(std::span<const int> array);
    // Hides the pieces that were pressed (count exactly 1).
    void SetManhRua(std::span<const int> array);
    // The pieces no longer lying about.
    int GetCoutManhRua() const;
    // Opens the exit door and returns it (null when there is none).
    gw::Transform* SetCuaWin();
    // Fills the tank and returns what the camera looks at.
    gw::Transform* SetFinishMap3();
};
