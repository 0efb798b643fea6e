#pragma once
// A door of the levels, driven by its animator (status 1 open, 2 closed) and opened by one of
// three kinds of control: a key-card reader (the door takes one card of its colour), a push
// button (pressed with the interact button or by the drone), or a pair of buttons that must both
// be pressed. Chapter three's card doors are remembered in "DataDoorMap3" so a restored game
// finds them open.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "mechanisms/Items.h"

namespace gw {
class Animator;
class GameObject;
}  // namespace gw

class Btn_OpenDoor;

class OpenDoor : public gw::Behaviour {
    GW_COMPONENT(OpenDoor, gw::Behaviour);

  public:
    static constexpr int kOpen = 1;
    static constexpr int kClosed = 2;

    gw::Animator* animator = nullptr;
    // The door's single control (reader or button); may be empty.
    ::Btn_OpenDoor* Btn_OpenDoor = nullptr;
    // The door needs a key card.
    bool Card = false;
    // The door opens only when both controls of `Btn_OpenDoors` are open.
    bool DoubleButtonOpen = false;
    std::array<::Btn_OpenDoor*, 2> Btn_OpenDoors{};
    std::string log;
    // Reward popup offered when the door opens; -1 for none.
    int idPop = -1;
    gw::EnumGetGift EnumGetGift = gw::EnumGetGift::X2Speed;
    // Deactivated when the door opens with a card; may be empty.
    gw::GameObject* walls = nullptr;
    // The key-card colour; copied from the control when the scene starts.
    int idCard = 0;
    // Door number for analytics and the chapter-three record; -1 for none.
    int idDoor = -1;

    void Start() override;

    // The interact button's and the controls' entry: chooses the one- or two-control rule.
    void Fn_OpenDoor();
    void conditionOpen();
    void conditionOpen2();
    // The opening itself: popup offer, mission step, control made inert, open animation.
    void Fn_OpenAni();
    void Fn_CloseDoor();
    void SetAniDoor(int status);
    // Sets the animation state on the next frame.
    gw::Sequence SetAni(int status);
    void OpenNow();
    void CloseNow();
    // Records a chapter-three card door (doors 8 to 12 are records 0 to 4).
    void SaveDataMap3();
    // The record value of a door number, or -1 for a door that is not recorded.
    static int RecordOfDoor(int idDoor);

  private:
    void SetStatus(int status);
};
