#pragma once
// The item a reward popup is about: the popups offered at a pickup name the item picked up in
// their heading, so the player sees what the popup refers to before reading the offer.

#include <string_view>

// The localisation term of the item named by popup `popup` (the popup numbers of
// `ConstName::Name_Popups`); empty for a popup about no single item, or a number out of range.
std::string_view PopUpItemTerm(int popup);
