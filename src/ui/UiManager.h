#pragma once
// The game scene's screen controller. Everything the game scene shows goes through it: the
// current mission and its icon, chapter one's item counters and key-card count, the countdown,
// the interact, jump, drone and teleport buttons, the tutorial hints, the fade overlay (scene
// start, chapter changes, before the finish screen), the pause overlay, the game-over and finish
// screens, the reward popups' entry and the rating popup. It keeps no game state beyond what it
// shows; other components reach it through `UiManager::ins`.
//
// Every object reference below is set by the scene builder. A reference that is missing is
// logged and its step skipped, so a partly built HUD (a test fixture) never crashes.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "ui/LossKind.h"

namespace gw {
class AsyncOperation;
class FloatingJoystick;
class GameObject;
class Image;
class Text;
}  // namespace gw

class UiManager : public gw::Behaviour {
    GW_COMPONENT(UiManager, gw::Behaviour);

  public:
    static constexpr int kMissionCount = 13;
    static constexpr int kMissionIconCount = 8;
    // The build index of the game scene, reloaded at a chapter change.
    static constexpr int kGameSceneIndex = 2;

    static UiManager* ins;

    // The remote-control icon, shown once the drone is available.
    gw::GameObject* dieuKhien = nullptr;
    // Part of the character's controls, shown with them.
    gw::GameObject* Hander = nullptr;
    gw::GameObject* Btn_interact = nullptr;
    // The second drone-move button, shown with the drone tutorial.
    gw::GameObject* Btn_DroneMove2 = nullptr;
    gw::GameObject* Jump = nullptr;
    // The in-game tutorial hints: 0 the drone tutorial, 1 the interact tutorial.
    std::vector<gw::GameObject*> tutorial1;
    gw::GameObject* UiDroneBtn = nullptr;
    gw::GameObject* UiDroneTele = nullptr;
    // One panel per mission number; exactly one is shown.
    std::vector<gw::GameObject*> UiMission;
    // Mission icons; at most one is shown.
    std::vector<gw::GameObject*> UiMissionIcon;
    std::vector<gw::Text*> Counts;
    // The mission area (title and panel).
    gw::GameObject* MissionTitle = nullptr;
    // Chapter one's item counters.
    gw::GameObject* UiMissionData = nullptr;
    // The five item counters of chapter one, by the slots of `GameController.data`.
    std::vector<gw::Text*> dataMap1s;
    gw::Text* CountCard = nullptr;
    gw::GameObject* TimeSupUi = nullptr;
    gw::Text* TimeSupTxt = nullptr;
    // The first-play tutorial.
    gw::GameObject* TutorialStart = nullptr;
    // The full-screen fade overlay and its image.
    gw::GameObject* UiConvertMap = nullptr;
    gw::Image* UiConvertMapImg = nullptr;
    // The chapter's name on the overlay while a scene starts (the title card).
    gw::Text* ChapterTitle = nullptr;
    gw::GameObject* UiPauseGame = nullptr;
    gw::GameObject* GameOverUi = nullptr;
    // The game-over screen's title: it names what ended the run.
    gw::Text* GameOverTitle = nullptr;
    gw::GameObject* Btn_MainMenuOver = nullptr;
    gw::GameObject* GameFinishUi = nullptr;
    // The held reload of the game scene at a chapter change.
    std::shared_ptr<gw::AsyncOperation> asyncLoad;
    // The ad manager's interstitial interval, copied when the scene starts.
    float timePopUp = 15;
    float timeCheckRate = 300;
    // Shapes not yet in the fridge (chapter three).
    int count = 5;

    // Objects of the drone, the boost, the gun, the chapter puzzles and the mini-games; their
    // operations come with those pieces of the game.
    gw::GameObject* Btn_DroneMove = nullptr;
    gw::GameObject* UiInteract = nullptr;
    gw::GameObject* Btn_x2Speed = nullptr;
    gw::GameObject* SpeedUi = nullptr;
    gw::FloatingJoystick* joystick = nullptr;
    std::vector<gw::GameObject*> GunPlayers;
    std::vector<gw::GameObject*> BtnFires;
    std::vector<gw::GameObject*> FireBtnReLoadUis;
    std::vector<gw::GameObject*> Sachs;
    std::vector<gw::GameObject*> ManhRuas;
    gw::GameObject* ViTris = nullptr;
    bool CheckPop = false;
    bool checkPopUp = false;
    // The rating popup: its five star images in order and its two dismiss buttons.
    std::vector<gw::Image*> StarRates;
    gw::GameObject* Btn_MaybeLate = nullptr;
    gw::GameObject* Btn_Close = nullptr;
    gw::GameObject* PopUpRate = nullptr;
    gw::GameObject* BeDaUi = nullptr;
    gw::GameObject* Btn_ExistMiniGame3 = nullptr;
    gw::GameObject* Btn_ExistMiniGame4 = nullptr;
    gw::Text* BeDatxt = nullptr;
    gw::GameObject* TutorialMini3 = nullptr;
    gw::GameObject* SachSapXepUi = nullptr;
    gw::Text* SachSapXepUiTxt = nullptr;
    gw::GameObject* TronVuongUi = nullptr;
    gw::Text* TronVuongTxt = nullptr;
    gw::GameObject* ReWardShow = nullptr;
    gw::GameObject* TestGame = nullptr;
    // Shapes held, not yet in the fridge (chapter three).
    int Current = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Missions.
    void SetUiMission(int id);
    void SetUiMission(int id1, int id2);
    void SetIconMission(int id);
    void SetCountMission(int id, std::string s);
    // Hides the countdown (white again) and shows or hides the mission area.
    void SetUiMission(bool status);
    void SetUiMissionContent(bool status);
    void SetMission7();

    // Chapter one's counters and the key cards.
    void SetData(std::span<const int> data);
    void SetUiMissionData(bool status);
    void DisPlayerData();

    // The countdown.
    void SetActiveTime(bool status);
    void SetTimeRun(int time);

    // Action buttons.
    void DisPlayBtn_interact();
    void Hide_BtnInteract();
    void Player(bool status);
    void SetUiPause(bool status);
    void Btn_Drone(bool status);
    gw::Sequence SetDrone(float time, bool status);
    void SetDrone(bool status);
    void SetBtnDrone(bool status);
    void DisPlayBtn_DroneMove(bool status);

    // Tutorials.
    void SetTutorialStart(bool status);
    bool GetTutorial() const;
    void DisPlayTutorial(bool status);
    gw::Sequence Settutorial(bool status, int index, float time);
    void Settutorial();

    // Screens and the fade overlay.
    void SetPauseGame(bool status);
    gw::Sequence StartConverMap(float time, float Color, int index);
    void SetConverOver(LossKind kind = LossKind::Other);
    gw::Sequence SetOver(float time, LossKind kind = LossKind::Other);
    void SetAcGameOver(bool status);
    // Shows (with the chapter of the stored save point) or hides the chapter's name on the
    // overlay.
    void ShowChapterTitle(bool status);
    // The term of the chapter's name for a save point.
    static std::string ChapterTitleTerm(int savePoint);
    // A revive: the game-over sequences already running (a second attacker's, or the main-menu
    // button still to come) end where they wait, and the main-menu button goes with the screen.
    void StopGameOver();
    gw::Sequence SetFinish(float time);

    // The game's time scale.
    gw::Sequence PauseGame();
    gw::Sequence PauseGame(int id);
    void SetPause(int status);

    // The guns: view and fire button `id` (0 the shooting stage, 1 the gallery) shown or
    // hidden, the button `time` s after the view; the reload indicator; the bullets left over 5.
    gw::Sequence SetFire(bool status, float time, int id);
    void SetFireBtn(bool status, int id);
    void SetDataBullet(int index);

    // The speed boost: the indicator shown and the button hidden while a boost runs.
    void Speed(bool status);
    void SetSpeedUi(bool status);
    void Set_Btn_x2Speed(bool check);

    // Reward popups: the one entry through which every part of the game asks for a popup.
    // Numbers outside the popup list are ignored entirely.
    void SetPopUp(int idSprite, std::string_view giftId);

    // The rating popup.
    void SetRatePopUpStart();
    void SetRate(int id);
    void SetPopUpRate(bool status);

    void LoadScene(int scene);
    // The shooting stage is over: the gun's controls go and the action buttons come back.
    void SetWin1();

    // Chapter two's books: HUD icon `id` shown (status 1) or hidden (0); the bookcase counter
    // ("n/6", hidden at 6) and the shelf counter ("n/8", hidden at 8).
    void SetSach(int status, int id);
    void SetBeDaUi(int index);
    void SetSachSapXepUi(int index);

    // Chapter three: the carried piece's icon (`GetManhRua()` hides all), the piece pickup's
    // mission and offer, and the shape counter (one more held; one placed).
    void GetManhRua(int index, bool status);
    void GetManhRua();
    void GetManhRuaMiss();
    void GetTronVuong();
    void SetTronVuong();
    // The mini-games' screens: the claw machine's (after `time` s: exit button, tutorial and
    // mission area swapped), its exit, the gallery's entry step, and the gallery's own.
    gw::Sequence SetUiMiniGame3(float time, bool status);
    void ExistMini3();
    void SetMinigame3();
    void SetOff(bool status);
    gw::Sequence SetUiMiniGame4(float time, bool status);
    void ExistMini4();

    // Stops the freezes a popup or the rating popup scheduled when they showed, so that a popup
    // dismissed before its freeze took effect leaves the game running.
    void CancelPendingPause();

  private:
    static void Show(gw::GameObject* go, bool status, const char* what);
    static void ShowText(gw::Text* text, std::string value, const char* what);
    void ShowMissionIcon(int id);
    // The player's side of the tutorials and the game over.
    void FreezePlayer(bool release);
    void SetRayCastRunning(bool run);
    void HidePlayer();

    gw::Sequence popUpPause_;
    gw::Sequence ratePause_;
    // Counts the revives; a game-over sequence begun before the latest one does nothing more.
    int overRun_ = 0;
};
