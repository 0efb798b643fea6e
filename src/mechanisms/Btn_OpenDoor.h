#pragma once
// A door control: a key-card reader, a push button, one of a pair, a drone pad or a pillar
// switch. Its lamp materials show whether it is locked or unlocked; its tag says whether the
// interaction ray or the drone can use it ("none" once used).

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace gw {
class GameObject;
class Renderer;
class Transform;
}  // namespace gw

class OpenDoor;
class TruController;

class Btn_OpenDoor : public gw::Behaviour {
    GW_COMPONENT(Btn_OpenDoor, gw::Behaviour);

  public:
    // The button's own mesh: slot 0 its body, slot 1 its lamp; may be empty.
    gw::Renderer* MeshRenderer = nullptr;
    // [0] the locked lamp look, [1] the unlocked one.
    std::array<gw::MaterialRef, 2> materials{};
    // The button's body material.
    gw::MaterialRef nut1;
    // A separate indicator lamp for controls without `MeshRenderer`; may be empty.
    gw::Renderer* nutOpen = nullptr;
    // The door this control opens; may be empty.
    ::OpenDoor* OpenDoor = nullptr;
    // The control has been used; a used control is not used again.
    bool Open = false;
    // 1: starts not interactable (tag "none"); 2: opening it locks the partner `btnDoor`.
    int IdButton = 0;
    // Door number: 6 advances the mission; 1, 5 and 12 mean something to the drone.
    int IdDoor = -1;
    // Key-card colour; also selects the locker material.
    int IdCard = 0;
    // Pillar or remote-control index read by the drone.
    int idTru = -1;
    Btn_OpenDoor* btnDoor = nullptr;
    gw::GameObject* SetButtonWin = nullptr;
    int IdPopUp = -1;
    // Where the drone is sent when this control is used from the drone.
    gw::Transform* target = nullptr;
    // The point the camera turns to when the control is presented.
    gw::Transform* targetlook = nullptr;
    // Locker materials, one per key-card colour.
    std::vector<gw::MaterialRef> materialsTu;
    gw::Renderer* MeshRendererTu = nullptr;
    // Pillars raised when this control is a pillar switch.
    std::vector<TruController*> truControllers;

    void Start() override;

    // Lamp looks.
    void SetLock();
    void SetUnLock();
    // The drone pressed this control.
    void SetOpen();
    // This control is a pillar switch: raises its pillars and opens its door.
    void OpenTru();
    // Presents the control to the drone.
    void SetUnLockButton();
    void SetNutWin();
    void SetOpenLoadGame();
};
