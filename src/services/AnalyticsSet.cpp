/*
 * Turns game happenings into analytics event names, mostly by joining a prefix from ConstName with
 * the caller's value, and hands them to the engine's analytics service through Send. Nothing is
 * stored here; SetStartGame alone consults Pref, and SetPopUpShow alone can refuse its argument.
 */
#include "services/AnalyticsSet.h"

#include <fmt/format.h>

#include "boot/ConstName.h"
#include "boot/Pref.h"
#include "engine/core/Engine.h"
#include "services/GameServices.h"

namespace {

void Send(gw::Engine& e, std::string_view name) {
    ServicesOf(e).analytics().LogEvent(name);
}

}  // namespace

void AnalyticsSet::SetEvent(gw::Engine& e, std::string_view s) {
    Send(e, s);
}

void AnalyticsSet::SetRivive(gw::Engine& e, std::string_view s) {
    Send(e, s);
}

// The stored mark is read first and written after the event, so a second call with the same id
// sends nothing.
void AnalyticsSet::SetStartGame(gw::Engine& e, int id) {
    if (Pref::GetStartGame(e, id) != 0) return;
    Send(e, fmt::format("{}{}", ConstName::StartGame, id));
    Pref::SetStartGame(e, id);
}

void AnalyticsSet::SetPlayGame(gw::Engine& e, std::string_view id) {
    Send(e, fmt::format("{}{}", ConstName::PlayGame, id));
}

void AnalyticsSet::SetPopup(gw::Engine& e, int id) {
    Send(e, fmt::format("{}{}", ConstName::ShowPopUp, id));
}

void AnalyticsSet::SetItem(gw::Engine& e, std::string_view item) {
    Send(e, fmt::format("{}{}", ConstName::pickup, item));
}

void AnalyticsSet::SetItem(gw::Engine& e, int count) {
    Send(e, fmt::format("{}{}", ConstName::PICKUP_BULLET_, count));
}

void AnalyticsSet::SetDroneOpen(gw::Engine& e, int id) {
    Send(e, fmt::format("{}{}", ConstName::click_button_door, id));
}

void AnalyticsSet::SetRateLog(gw::Engine& e, int rate) {
    Send(e, fmt::format("{}{}_STAR", ConstName::RATE_US, rate));
}

void AnalyticsSet::SetPopUpShow(gw::Engine& e, int id) {
    // A negative id is refused before the cast, which would turn -1 into a huge index.
    if (id < 0 || static_cast<std::size_t>(id) >= ConstName::Name_Popups.size()) return;
    Send(e, fmt::format("{}{}", ConstName::SHOWPOPUPREWARD,
                        ConstName::Name_Popups[static_cast<std::size_t>(id)]));
}

void AnalyticsSet::SetPopUpReward(gw::Engine& e, std::string_view s) {
    Send(e, fmt::format("{}{}", ConstName::CLICK_BUTTON_REWARD_POPUP, s));
}
