#include "ui/PopUpItems.h"

#include <array>

#include "boot/ConstName.h"

namespace {

// By popup number; "" where the popup is about no single item (advice, a stage, the elevator).
constexpr std::array<std::string_view, ConstName::Name_Popups.size()> kItems = {
    "ITEM_PIN",           // GET_PIN1
    "ITEM_PIN",           // GET_PIN2
    "ITEM_REMOTE",        // GET_DIEUKHIEN
    "ITEM_HANDCUFFS",     // GET_1HANDCUFF
    "ITEM_BULLET",        // GET_1BULLET
    "ITEM_KEY_CARD",      // GET_1KEYCARD
    "ITEM_GUN",           // THE_GUN
    "ITEM_BULLET",        // THE_BULLET
    "ITEM_HANDCUFFS",     // THE_HUNDCUFFS
    "ITEM_RECORD",        // THE_CRIMINAL_RECORD
    "ITEM_BADGE",         // THE_POLICE_BADGE
    "",                   // FULL_EQUIPMENT
    "",                   // LACKE_OF_EQUIPMENT
    "",                   // WHAT_IS_YOURKEYCARD
    "",                   // GLOAMWICK_ASSISTANT
    "",                   // DOUBLE_SHOOT
    "",                   // NO_MORE_BULLET
    "ITEM_BOOK",          // GET1BOOK
    "",                   // PUTALL
    "",                   // ONECOLOR
    "",                   // DONT_LET
    "",                   // EXIST
    "",                   // DONT_MAKE
    "",                   // JUMP_JUMP
    "",                   // ELEVATOR
    "ITEM_KEY_CARD",      // GET_1KEY_CARD
    "",                   // BLOCK_AND_BLOCK
    "",                   // FILL_FULL
    "ITEM_TURTLE_PIECE",  // COLLECT_MONSTER
    "",                   // CLAW
    "",                   // AIM
    "",                   // CHOOES
    "",                   // STUPID
    "ITEM_KEY_CARD_3",    // GET1_KEYCARD3
    "ITEM_KEY_CARD_4",    // GET1_KEYCARD4
    "ITEM_KEY_CARD_6",    // GET1_KEYCARD6
    "ITEM_KEY_CARD_7",    // GET1_KEYCARD7
    "ITEM_SHAPE",         // TRONVUONG
};

}  // namespace

std::string_view PopUpItemTerm(int popup) {
    if (popup < 0 || popup >= static_cast<int>(kItems.size())) return {};
    return kItems[static_cast<std::size_t>(popup)];
}
