#pragma once
// The static sender of the game's analytics events. Each operation builds one event name from a
// prefix and a value (numbers in decimal without leading zeros) and sends it without
// parameters; the caller goes on at once whatever the service does with it.
//
// Each operation takes the engine whose analytics service and key store it uses:
// `AnalyticsSet::SetItem(engine(), ConstName::GunItem)`.

#include <string>
#include <string_view>

namespace gw {
class Engine;
}

class AnalyticsSet {
  public:
    AnalyticsSet() = delete;

    // `s` unchanged.
    static void SetEvent(gw::Engine& e, std::string_view s);
    static void SetRivive(gw::Engine& e, std::string_view s);
    // "StartGame_" + id, once per installation and chapter (the key "StartGameCheck_" + id).
    static void SetStartGame(gw::Engine& e, int id);
    // "PlayGame_" + id ("1_0", "2_1" ...).
    static void SetPlayGame(gw::Engine& e, std::string_view id);
    // "CountPopUpShow_" + id.
    static void SetPopup(gw::Engine& e, int id);
    // "pickup_" + item.
    static void SetItem(gw::Engine& e, std::string_view item);
    // "PICKUP_BULLET_" + count.
    static void SetItem(gw::Engine& e, int count);
    // "click_button_Door_Drone_" + id.
    static void SetDroneOpen(gw::Engine& e, int id);
    // "RATE_US_" + rate + "_STAR".
    static void SetRateLog(gw::Engine& e, int rate);
    // "SHOW_POPUP_REWARD_" + the popup's term; nothing for a number outside the popup list.
    static void SetPopUpShow(gw::Engine& e, int id);
    // "CLICK_BUTTON_REWARD_POPUP_" + s.
    static void SetPopUpReward(gw::Engine& e, std::string_view s);
};
