#pragma once
// Chapter one's holder: references to the chapter's objects (pins, doors, the sheriff's paths
// and cues, the pickups, the shooting stage, the lift) and the small operations other parts
// call at chapter moments. Inactive until the restore places the player in chapter one.

#include <vector>

#include "engine/core/Component.h"

namespace gw {
class GameObject;
class Transform;
class WaypointPath;
}  // namespace gw

class BiaDan;
class Btn_OpenDoor;
class MoveElevetor;
class OpenDoor;
class Pin;
class ProccessGame1;

class Map1 : public gw::Behaviour {
    GW_COMPONENT(Map1, gw::Behaviour);

  public:
    gw::GameObject* Controller = nullptr;
    // The chapter's two pins; the level controller takes this list when the scene starts.
    std::vector<Pin*> pins;
    // 0 opened by the first camera cue, 1 opened by the finish.
    std::vector<OpenDoor*> openDoors;
    // The sheriff's four paths.
    std::vector<gw::WaypointPath*> pathToadSters;
    // Element 0 is the first door button, presented to the drone.
    std::vector<Btn_OpenDoor*> BtnOpenDoors;
    // Activated 1 s after the first door button is presented.
    gw::GameObject* RotationCamera = nullptr;
    // Camera cue 2 in the corridor: inactive until the sheriff stands facing the first door's
    // button, so the player cannot press that button's drone-move button before he has stopped.
    gw::GameObject* CameraCue2 = nullptr;
    // The television the sheriff watches in the opening cut-scene.
    gw::GameObject* Tivi = nullptr;
    // The sheriff's path cues; element 0 is activated with the first door button.
    std::vector<gw::GameObject*> SetToadSters;
    ::ProccessGame1* ProccessGame1 = nullptr;
    // 0 the drone-door hint, 1 the key-card hint.
    std::vector<gw::GameObject*> Tutorials;
    // Where the sheriff is put back when the countdown starts and on revive.
    gw::Transform* ReviveSheriff = nullptr;
    std::vector<gw::GameObject*> Cong8s;
    std::vector<gw::GameObject*> Dans;
    gw::GameObject* HoSo = nullptr;
    // An arrow pointing to the badge, shown by the countdown while the badge is missing.
    gw::GameObject* arrowHuyHieu = nullptr;
    // The shooting stage, hidden until it begins.
    gw::GameObject* BiaDan = nullptr;
    std::vector<::BiaDan*> BiaDans;
    // The lift to chapter two.
    ::MoveElevetor* MoveElevetor = nullptr;
    // A railing that slides aside at the finish.
    gw::Transform* LanCanWin = nullptr;

    // Presents the first door button to the drone; returns the point the camera turns to.
    gw::Transform* Proccess1();
    // The sheriff stands facing the first door's button: camera cue 2 is armed.
    void SetSheriffAtDoor();
    // The drone opened the first door: the drone-door hint goes.
    void SetOpenDoor1();
    // A door opened with a key card: the key-card hint goes.
    void SetOpenCard();
    // The rewards hide the pickups they replace, so a rewarded item cannot be taken again.
    void GetAllCong8();
    void GetX1Cong8();
    void GetHoSo();
    // The first target not yet aimed at (`IsFire` false), or null when every one is.
    ::BiaDan* GetBiaDan() const;
    // A bullet bought by reward: the first bullet pickup still lying about disappears.
    void GetX1Dan();

  private:
    gw::Sequence ShowRotationCamera();
};
