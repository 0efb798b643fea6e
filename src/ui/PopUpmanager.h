#pragma once
// The reward popups: one layer (`Container`, the dimmed background and frame) over 38 popups, one
// per popup term, and the gift actions a paid rewarded video grants. One popup is on screen at a
// time; `idPopup` and `WatchAdsPopUp` describe the last one shown, so showing another replaces
// the gift. Other components ask for popups through `UiManager::SetPopUp`, never here.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace gw {
class GameObject;
}

class PopUpmanager : public gw::Behaviour {
    GW_COMPONENT(PopUpmanager, gw::Behaviour);

  public:
    using GiftAction = std::function<void()>;

    static PopUpmanager* Instance;

    // The popup layer.
    gw::GameObject* Container = nullptr;
    // The bullet fired by the double-shot gift.
    gw::Prefab BulletFires;
    // The gift of the popup on screen; empty when none.
    std::string WatchAdsPopUp;
    // The popups, by popup number.
    std::vector<gw::GameObject*> PopUps;
    bool pin = false;
    // The number of the popup on screen (the last shown); -1 before the first.
    int idPopup = -1;
    // Gift name -> gift action.
    std::map<std::string, GiftAction, std::less<>> actions;

    void Awake() override;
    // Fills `actions` with the gift actions.
    void Start() override;
    void OnDestroy() override;

    // Shows popup `id` offering `popup`, counts it and reports it. False (logged) when the scene
    // has no popup `id`: then nothing changes.
    bool SetPopUp(int id, std::string_view popup);
    // Hides the popup on screen and the layer.
    void ClosedPopup();
    // Forgets the gift, then closes.
    void SetPopUp();
    // The video paid out: closes, then grants the gift and reports it.
    void WatchAds();

    // Registers (or replaces) the action of a gift name.
    void SetAction(std::string_view gift, GiftAction action);

    // The gift actions, by the gift they grant.
    void X2Speed();
    void GetAllPin();
    void GetAllCong();
    // The extra bullet of "GetX2Dan" and "GetX1BulletNow".
    void GetX2Dan();
    void GetHoSoNow();
    void GetX1HandCuffNow();
    // A free extra shot at the first target not yet aimed at.
    void ShootX2();
    void Get1Bullet();
    // Chapter two's gifts: one more book placed and the carried one, two books placed, two shelf
    // books put in place, the last pillar switch's pillars raised.
    void Get1Book();
    void GetX2Book();
    void AutoSortX2();
    void RaisePillarX2();
    void X2SpeedELevator();
    void SetUpNow();

  private:
    void BuildGifts();
};
