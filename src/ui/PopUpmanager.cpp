/*
 * Shows the reward popups and grants their gifts. Showing one records its number and gift name and
 * activates the layer and the popup. From there the parameterless `SetPopUp` drops the gift and
 * closes, while `WatchAds` closes, looks the gift's action up by name, runs it and reports it. The
 * actions must be registered before a video pays out.
 */
#include "ui/PopUpmanager.h"

#include "boot/ConstName.h"
#include "boot/Pref.h"
#include "engine/core/Checked.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "level/GameContext.h"
#include "level/Map3.h"
#include "level/MapController.h"
#include "mechanisms/ControllerElevator.h"
#include "services/AnalyticsSet.h"

PopUpmanager* PopUpmanager::Instance = nullptr;

void PopUpmanager::Awake() {
    Instance = this;
    GameContext::Of(engine()).Enter(this);
}

void PopUpmanager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    GameContext::Of(engine()).Leave(this);
}

void PopUpmanager::SetAction(std::string_view gift, GiftAction action) {
    actions.insert_or_assign(std::string(gift), std::move(action));
}

bool PopUpmanager::SetPopUp(int id, std::string_view popup) {
    gw::GameObject** shown = gw::ElementAt(PopUps, id, "PopUpmanager.PopUps");
    if (!shown || !*shown) {
        gw::Log::Warning("PopUpmanager: popup {} is not in the scene; nothing shown", id);
        return false;
    }
    WatchAdsPopUp = std::string(popup);
    idPopup = id;
    if (Container)
        Container->SetActive(true);
    else
        gw::Log::Warning("PopUpmanager: the popup layer is not set");
    (*shown)->SetActive(true);
    Pref::SetCountPopup(engine());
    AnalyticsSet::SetPopUpShow(engine(), id);
    return true;
}

void PopUpmanager::ClosedPopup() {
    // The elevator's popup paused its running sound.
    if (idPopup == ControllerElevator::kPopUpElevator)
        if (Map3* map = MapController::Ins ? MapController::Ins->Map3 : nullptr;
            map && map->Elevator)
            map->Elevator->PauseAu(true);
    // Before the first popup the number is -1 and there is nothing to hide. The number is kept
    // after closing, because `WatchAds` still needs it for its report.
    if (idPopup >= 0) {
        if (gw::GameObject** shown = gw::ElementAt(PopUps, idPopup, "PopUpmanager.PopUps");
            shown && *shown)
            (*shown)->SetActive(false);
    }
    if (Container) Container->SetActive(false);
}

void PopUpmanager::SetPopUp() {
    WatchAdsPopUp.clear();
    ClosedPopup();
}

void PopUpmanager::WatchAds() {
    // Closes without forgetting the gift; the parameterless `SetPopUp` would clear the name that
    // the next line looks up.
    ClosedPopup();
    auto it = actions.find(WatchAdsPopUp);
    // A name without an action grants nothing and is not reported.
    if (it == actions.end() || !it->second) return;
    it->second();
    if (const auto* term = gw::ElementAt(ConstName::Name_Popups, idPopup, "ConstName.Name_Popups"))
        AnalyticsSet::SetPopUpReward(engine(), *term);
    WatchAdsPopUp.clear();
}
