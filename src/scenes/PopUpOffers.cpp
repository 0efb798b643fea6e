#include "scenes/PopUpOffers.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "level/Map1.h"
#include "level/Map2.h"
#include "level/Map3.h"
#include "level/MapController.h"
#include "mechanisms/OpenDoor.h"
#include "scenes/GameSceneCore.h"

namespace {

using gw::EnumGetGift;

// Each popup where its text belongs. The key-card pickup always gives the speed boost, so its
// gift here says so.
constexpr PopUpOffer kOffers[] = {
    // Chapter one: the remote control, the drone's first door button (pressed while the sheriff
    // waits), the equipment room's lockers, key card and card closet, the gun and the badge,
    // and the shooting hall's locker, reached only once the equipment is complete.
    {1, "PinsAndRemote/DieuKhien", 2, EnumGetGift::X2Speed},
    {1, "BtnOpenDoors[0]", 14, EnumGetGift::X2Speed},
    {1, "Sung", 6, EnumGetGift::X2Speed},
    {1, "WeaponLockerPad", 7, EnumGetGift::GetX1BulletNow},
    {1, "CuffsLocker", 8, EnumGetGift::GetHanCuffX1},
    {1, "openDoors[3]", 9, EnumGetGift::GetHoSoNow},
    {1, "HuyHieu", 10, EnumGetGift::X2Speed},
    {1, "Card", 12, EnumGetGift::X2Speed},
    {1, "StageLocker", 11, EnumGetGift::X2Speed},
    // Chapter two: the library's drone pad wakes the robot; the arena's key card and its door.
    {2, "DronePad5", 22, EnumGetGift::X2Speed},
    {2, "CardArena", 25, EnumGetGift::X2Speed},
    {2, "openDoors[2]", 23, EnumGetGift::X2Speed},
    // Chapter three: the key cards (the last of five readers to match them to), the first
    // card door of the tower, the claw machine's and the gallery's doors, the locker beside the
    // gallery's reader whose button is not a reader, and the walled-up service door.
    {3, "Cards/KeyCards[0]", 33, EnumGetGift::X2Speed},
    {3, "Cards/KeyCards[1]", 34, EnumGetGift::X2Speed},
    {3, "Cards/KeyCards[2]", 35, EnumGetGift::X2Speed},
    {3, "Cards/KeyCards[3]", 36, EnumGetGift::X2Speed},
    {3, "Cards/KeyCards[4]", 31, EnumGetGift::X2Speed},
    {3, "Doors[0]", 13, EnumGetGift::X2Speed},
    {3, "Doors[2]", 29, EnumGetGift::X2Speed},
    {3, "Doors[4]", 30, EnumGetGift::X2Speed},
    {3, "GalleryLocker", 32, EnumGetGift::X2Speed},
    {3, "ServiceDoor", 26, EnumGetGift::X2Speed},
};

gw::Component* Holder(const MapController& maps, int chapter) {
    switch (chapter) {
        case 1:
            return maps.Map1;
        case 2:
            return maps.Map2;
        case 3:
            return maps.Map3;
        default:
            return nullptr;
    }
}

}  // namespace

std::span<const PopUpOffer> ChapterPopUpOffers() {
    return kOffers;
}

void PlacePopUpOffers(const GameSceneCore& core) {
    if (!core.maps) {
        gw::Log::Warning("Popup offers: no chapter holders, no popup is placed");
        return;
    }
    for (const PopUpOffer& offer : kOffers) {
        gw::Component* holder = Holder(*core.maps, offer.chapter);
        gw::Transform* found = holder ? holder->transform().Find(offer.object) : nullptr;
        if (!found) {
            gw::Log::Warning("Popup offers: chapter {} has no '{}' for popup {}", offer.chapter,
                             offer.object, offer.popup);
            continue;
        }
        gw::GameObject& obj = found->gameObject();
        if (OpenDoor* door = obj.GetComponent<OpenDoor>()) {
            door->idPop = offer.popup;
            door->EnumGetGift = offer.gift;
        } else if (gw::Items* items = obj.GetComponent<gw::Items>()) {
            items->IdPopUp = offer.popup;
            items->EnumGetGift = offer.gift;
        } else {
            gw::Log::Warning("Popup offers: '{}' is neither a door nor an item, popup {} skipped",
                             offer.object, offer.popup);
        }
    }
}
