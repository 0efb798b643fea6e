#pragma once
// The reward popups that the chapters' objects offer. Most popups have a moment the game fixes
// (the first pin, a book placed, the elevator sent, bullets running low) and are asked for by
// their handlers; every other popup is offered by an object of a level: an item picked up (its
// `IdPopUp`), a drone pad pressed (its item's `IdPopUp`) or a door opening (its `idPop`), each
// with its gift (`EnumGetGift`). This table says which object offers which, found by its path
// under its chapter's holder, so that the levels' layout and their offers stay apart.

#include <span>
#include <string_view>

#include "mechanisms/Items.h"

struct GameSceneCore;

struct PopUpOffer {
    // 1 to 3: the chapter whose holder (`Map1`, `Map2`, `Map3`) the object lives under.
    int chapter = 0;
    // The object's path under the holder ("Cards/KeyCards[0]").
    std::string_view object;
    int popup = -1;
    gw::EnumGetGift gift = gw::EnumGetGift::X2Speed;
};

// Every offer of the three chapters.
std::span<const PopUpOffer> ChapterPopUpOffers();

// Writes each offer on its object: a door's `idPop`, otherwise the item record's `IdPopUp`,
// with the gift. A missing object, or one that is neither door nor item, is logged and skipped.
void PlacePopUpOffers(const GameSceneCore& core);
