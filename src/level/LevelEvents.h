#pragma once
// What the level and its mechanisms ask of the interaction controller: control handed back to
// the character, the drone view's filter, the carried library book and the popup a door offers.
// The interaction controller implements it and enters itself in the level's context
// (`GameContext::interactions`), so code below it reaches it without knowing its class.

#include <string>

#include "engine/core/Sequence.h"

namespace gw {
class Items;
class Transform;
}  // namespace gw

class LevelEvents {
  public:
    // The interaction ray's selection: an interactable object selected, a drone pad offered to
    // the drone-move button, the selection dropped.
    virtual void SetItem(gw::Transform& select) = 0;
    virtual void SelectPad(gw::Items* pad) = 0;
    virtual void ResetEventUi() = 0;
    // The drone put at the start spot of the current area.
    virtual void SetDroneStart() = 0;
    // The area the player entered (`AddressPlayer`), by an area marker or a restore.
    virtual void SetAddressPlayer(int area) = 0;
    // Control back to the character.
    virtual void SetPlayer() = 0;
    // After `time` s: the drone view's filter off (`status`) or on.
    virtual gw::Sequence SetPlayerActive(bool status, float time) = 0;
    // The library book carried (0 to 5), -1 for none; given up to a reward (its number back);
    // taken off the player by a bookcase's placement from a reward.
    virtual int CarriedBook() const = 0;
    virtual int GetSachByAds() = 0;
    virtual void ProccessGetBook() = 0;
    // Reward popup `id` with gift `gift` after `time` s.
    virtual gw::Sequence startPopUp(int id, std::string gift, float time) = 0;
    // Starts `seq` on the interaction controller.
    virtual void RunSequence(gw::Sequence seq) = 0;

  protected:
    LevelEvents() = default;
    LevelEvents(const LevelEvents&) = default;
    LevelEvents& operator=(const LevelEvents&) = default;
    ~LevelEvents() = default;
};
