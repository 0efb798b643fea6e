#pragma once
// Chapter two's holder: the library, its robot, the books and shelf, the arena, its buffalo and
// pillars. Inactive until the restore places the player in chapter two. The chapter's own
// operations come with its puzzles and enemies.

#include <vector>

#include "engine/Component.h"

namespace gw {
class Animator;
class GameObject;
class Transform;
}  // namespace gw

class Btn_OpenDoor;
class Buff_low;
class DungSach;
class MoveElevetor;
class OpenDoor;
class ProccessBotMap2;
class ProccessItem;
class RandomMovement;
class RaoChanController;
class ViTri;

class Map2 : public gw::Behaviour {
  public:
    // The chapter's elevator; the restore of the chapter's first save point rides it.
    MoveElevetor* Thangmay = nullptr;
    ProccessBotMap2* BotMap = nullptr;
    ::RandomMovement* RandomMovement = nullptr;
    // The chapter's doors; [1] opens when the bookcases are done, [2] is the arena door.
    std::vector<OpenDoor*> openDoors;
    // The bookcases, by book number.
    std::vector<DungSach*> TuSachs;
    // The books lying in the library, by book number.
    std::vector<gw::GameObject*> SachData;
    // The templates of the shelf books of kinds 1 to 3.
    std::vector<gw::GameObject*> Sachs;
    ::ProccessItem* ProccessItem = nullptr;
    Buff_low* buff_Low = nullptr;
    ::RaoChanController* RaoChanController = nullptr;
    gw::Transform* TargetDomDom = nullptr;
    gw::Transform* TargetRaoChan = nullptr;
    // The position markers, shown while a shelf book is carried.
    gw::GameObject* ViTris = nullptr;
    // The shelf; placed books become its children.
    gw::Transform* GiaSach = nullptr;
    std::vector<ViTri*> ViTri1;
    std::vector<ViTri*> ViTri2;
    std::vector<ViTri*> ViTri3;
    // The pillar switches raised by the pillar reward.
    std::vector<Btn_OpenDoor*> btn_MovePillars;
    gw::GameObject* VongBot = nullptr;
    gw::GameObject* CollierPlayer = nullptr;
    // The point the camera turns to at the arena's game over.
    gw::Transform* DauBot2 = nullptr;
    gw::Animator* animator = nullptr;
    // The player moves (read by the robot's zones).
    bool checkPlayerMove = false;

    Map2();
};
