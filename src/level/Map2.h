#pragma once
// Chapter two's holder: the library, its robot, the books and shelf, the arena, its buffalo and
// pillars. Inactive until the restore places the player in chapter two. Its operations are the
// chapter's moments that other parts call: the bookcases' and the shelf's rewards, the library's
// end, the pillar reward and the buffalo's entrance.

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Sequence.h"

namespace gw {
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
    GW_COMPONENT(Map2, gw::Behaviour);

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
    // The templates of the shelf books of kinds 1 to 3; each copy carries a `ProccessBook` and
    // keeps the template's name with a suffix.
    std::vector<gw::Prefab> Sachs;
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

    // Library books still lying about (active entries of `SachData`).
    int GetSach() const;
    // Places book `id` without the player: on its case, gone from the floor, recorded.
    void SetSach(int id);
    // Shows every book with a non-zero count as placed (the restore).
    void SetTuSach(const std::array<int, 6>& id);
    // Rewards: one more book and the carried one; two books still lying about; two shelf books
    // put in place.
    void Get1Book(const std::array<int, 6>& id);
    void GetX2Book();
    void AutoSortX2();
    // Puts a new book of kind `id` into the first free position of that kind; false when there is
    // none (nothing changes then).
    bool GetBook(int id);
    // The library's end: the robot off for good, door 1 open.
    void SetWin();
    // The pillar reward: raises the switches that go with the last remote index the drone used.
    void MovePillars();
    // The buffalo's entrance (started on the player's events).
    gw::Sequence ProccessDomDom();

    // The positions of kind `kind` (1 to 3); null for any other kind.
    std::vector<ViTri*>* Positions(int kind);
    // Makes a shelf book of kind `kind` from its template in `position`, under the shelf.
    gw::GameObject* MakeShelfBook(int kind, ViTri& position);
};
