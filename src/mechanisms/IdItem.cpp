/*
 * Converts item kinds to names and back through one table, indexed directly one way and searched
 * in order the other.
 */
#include "mechanisms/IdItem.h"

#include <array>

namespace gw {

namespace {
// The order must follow the enumerator values. The size comes from `kIdItemCount`, so a list that
// is too short still compiles and ends in null pointers, which `ParseIdItem` cannot compare.
constexpr std::array<const char*, kIdItemCount> kIdItemNames = {
    "Card",     "Controller", "pin",       "NutBamDrone",    "Cong8",     "Sung",         "Hoso",
    "Huyhieu",  "Dan",        "NutBam",    "CardTu",         "Sach",      "DungSach",     "XepSach",
    "XepViTri", "TruMove",    "Number",    "ControllerMap3", "MiniGame4", "NutBamDrone2", "ManhRua",
    "MayDap",   "CanGat",     "TronVuong", "DatVong"};
}  // namespace

const char* IdItemName(gw::IdItem id) {
    const int i = static_cast<int>(id);
    return i >= 0 && i < kIdItemCount ? kIdItemNames[static_cast<size_t>(i)] : "?";
}

std::optional<gw::IdItem> ParseIdItem(std::string_view name) {
    for (size_t i = 0; i < kIdItemNames.size(); ++i)
        if (name == kIdItemNames[i]) return static_cast<gw::IdItem>(i);
    return std::nullopt;
}

}  // namespace gw
