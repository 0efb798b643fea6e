#pragma once
// What the level and its mechanisms show on the game scene's HUD: chapter one's counters and
// countdown, missions, the pause and drone buttons, the book counters, reward and rating
// popups, the gun views and the fade overlay. The HUD controller implements it and enters itself
// in the level's context (`GameContext::hudScreen`), so code below the HUD reaches it without
// knowing the HUD's own class.

#include <span>
#include <string_view>

#include "engine/core/Sequence.h"
#include "level/LossKind.h"

class LevelHud {
  public:
    // Chapter one's item counters and the key-card count.
    virtual void SetData(std::span<const int> data) = 0;
    virtual void DisPlayerData() = 0;
    // The countdown shown or hidden, and its seconds.
    virtual void SetActiveTime(bool status) = 0;
    virtual void SetTimeRun(int time) = 0;
    // Mission `id` shown; the mission area shown or hidden; chapter two's shelf mission.
    virtual void SetUiMission(int id) = 0;
    virtual void SetUiMission(bool status) = 0;
    virtual void SetMission7() = 0;
    // The action buttons shown (true) or hidden; the drone button; the drone's buttons after
    // `time` s; the interact button hidden; the drone-move button.
    virtual void SetUiPause(bool status) = 0;
    virtual void Btn_Drone(bool status) = 0;
    virtual gw::Sequence SetDrone(float time, bool status) = 0;
    virtual void Hide_BtnInteract() = 0;
    virtual void DisPlayBtn_DroneMove(bool status) = 0;
    // The remote-control icon shown (the drone is available).
    virtual void ShowRemoteControl() = 0;
    // The in-game tutorial hint shown or hidden.
    virtual void DisPlayTutorial(bool status) = 0;
    // Chapter two's bookcase ("n/6") and shelf ("n/8") counters.
    virtual void SetBeDaUi(int index) = 0;
    virtual void SetSachSapXepUi(int index) = 0;
    // A reward popup, and the rating popup at a chapter's end.
    virtual void SetPopUp(int idSprite, std::string_view giftId) = 0;
    virtual void SetRatePopUpStart() = 0;
    // Gun `id`'s view and fire button; its reload indicator.
    virtual gw::Sequence SetFire(bool status, float time, int id) = 0;
    virtual void SetFireBtn(bool status, int id) = 0;
    // The fade overlay; the game-over screen for `kind` at once, or after `time` s.
    virtual gw::Sequence StartConverMap(float time, float Color, int index) = 0;
    virtual void SetConverOver(LossKind kind) = 0;
    virtual gw::Sequence SetOver(float time, LossKind kind) = 0;
    // Chapter three: the carried piece's icon `index` shown or hidden; one more shape held, one
    // placed in the fridge.
    virtual void GetManhRua(int index, bool status) = 0;
    virtual void GetTronVuong() = 0;
    virtual void SetTronVuong() = 0;
    // Starts `seq` on the HUD, so that it outlives the caller's object.
    virtual void RunSequence(gw::Sequence seq) = 0;

  protected:
    LevelHud() = default;
    LevelHud(const LevelHud&) = default;
    LevelHud& operator=(const LevelHud&) = default;
    ~LevelHud() = default;
};
