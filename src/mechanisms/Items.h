#pragma once
// The record carried by every interactable or pickable object: what interacting with it does
// (`IdItem`) and the small numbers the handlers read (key-card colour, elevator floor, turtle
// piece, shape, the reward popup it offers). The interaction ray, the drone pads and the interact
// button all dispatch on it.

#include <optional>
#include <string_view>

#include "engine/Component.h"

namespace gw {

// The kind of an interactable object; the interact button runs one handler per kind.
enum class IdItem {
    Card = 0,
    Controller = 1,
    pin = 2,
    NutBamDrone = 3,
    Cong8 = 4,
    Sung = 5,
    Hoso = 6,
    Huyhieu = 7,
    Dan = 8,
    NutBam = 9,
    CardTu = 10,
    Sach = 11,
    DungSach = 12,
    XepSach = 13,
    XepViTri = 14,
    TruMove = 15,
    Number = 16,
    ControllerMap3 = 17,
    MiniGame4 = 18,
    NutBamDrone2 = 19,
    ManhRua = 20,
    MayDap = 21,
    CanGat = 22,
    TronVuong = 23,
    DatVong = 24,
};
inline constexpr int kIdItemCount = 25;

// The enumerator's name ("Card", "pin", ...), or "?" for a value outside the enumeration.
const char* IdItemName(IdItem id);
// The enumerator named exactly so (case matters: "pin" and "Sung" are the names).
std::optional<IdItem> ParseIdItem(std::string_view name);

// Which gift a reward popup offers; the value indexes the popup gift names.
enum class EnumGetGift {
    X2Speed = 0,
    GetAllPin = 1,
    GetX1BulletNow = 4,
    GetHoSoNow = 5,
    GetHanCuffX1 = 6,
};

class Items : public Behaviour {
  public:
    Items();
    explicit Items(gw::IdItem kind);

    gw::IdItem IdItem = gw::IdItem::Card;
    // The reward popup offered when the item is taken or used; -1 for none.
    int IdPopUp = -1;
    gw::EnumGetGift EnumGetGift = gw::EnumGetGift::X2Speed;
    // Key-card colour index.
    int IdCard = 0;
    // The floor an elevator button sends the car to.
    int Number = 0;
    // The turtle piece and shape numbers of chapter three's puzzles.
    int ManhRua = 0;
    int TronVuong = 0;
};

}  // namespace gw
