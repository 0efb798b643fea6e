#pragma once
// The kinds of interactable object; the interact button runs one handler per kind, and each
// interactable object's `Items` record holds its kind.

#include <optional>
#include <string_view>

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

}  // namespace gw
