#pragma once
// The game scene's handler of button presses. Its interaction side: the table from each kind of
// interactable object to its handler, the selection the interaction ray hands over, the interact
// button, and the handlers of the simple pickups and switches (remote control, pins, key cards,
// chapter one's equipment, door buttons, elevator floor buttons). The drone, popup, game-flow
// and rating buttons live here too, as the HUD binds them to this one object.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Sequence.h"

namespace gw {
class CameraFilterEffect;
class GameObject;
class Transform;
class Items;
}  // namespace gw

class Btn_OpenDoor;
class BulletFire;
class DroneMovement;
class Gun;
class RayCastGun;
class ProccessBook;
class KeyUi;
class ProccessRayCast;
class SetCamControl;

class EventUi : public gw::Behaviour {
    GW_COMPONENT(EventUi, gw::Behaviour);

  public:
    using Handler = std::function<void()>;

    static EventUi* instance;

    // The selected object and its kind; -1 for none.
    gw::Items* item = nullptr;
    int idItem = -1;
    // A pin has been picked up in this scene.
    bool FirstPin = false;
    // Item kind -> handler, built when the scene starts.
    std::unordered_map<int, Handler> actions;
    int idPin = -1;
    int IdSavePoint = -1;
    // The pickup icons: 0 key card, 1 handcuffs, 2 gun, 3 bullets, 4 police badge, 5 record.
    std::vector<KeyUi*> KeyUis;
    ::ProccessRayCast* ProccessRayCast = nullptr;
    // The door button under the selection, for kind 9.
    Btn_OpenDoor* openDoor = nullptr;
    // A handcuff popup has been offered in this scene.
    bool checkFirstCong = false;
    // 1 once the player has used the interact button for the first time ever.
    int checkFirstGet = 0;
    // The carried book: a library book's number 0 to 5, or a shelf book's kind 1 to 3; -1 when
    // nothing is carried.
    int idSach = -1;
    // The kind of the shelf position being filled.
    int idViTri = -1;
    // The name of the last shelf book or position read.
    std::string name;
    // The shelf book taken, kept until it is put down.
    ::ProccessBook* ProccessBook = nullptr;
    std::string CheckEvent;
    // Interstitials may follow a popup's close (pacing).
    bool CheckShow = true;
    // The double-shot offer was shown less than 8 s ago.
    bool checkDelay = false;
    // The stars last chosen in the rating popup.
    int rate = 0;

    // The drone.
    DroneMovement* drone = nullptr;
    // The drone's root, moved by the start placement and the teleports.
    gw::Transform* DronePl = nullptr;
    SetCamControl* setCamControlDrone = nullptr;
    gw::CameraFilterEffect* camFiter = nullptr;
    gw::CameraFilterEffect* camFiter2 = nullptr;
    // Which filter the drone view uses: true selects `camFiter2`.
    bool FadeCamera = false;
    // The drone's start and teleport spots, by area number.
    std::vector<gw::Transform*> Pos;
    // The area the player is in, set by the area markers.
    int AddressPlayer = 0;
    bool CheckFirstTele = false;
    bool CheckFirstDrone = false;

    // Chapter one's shooting stage. The bullet stock is `GameController::data[2]` and the hits
    // `GameController::FireFire`.
    // Aimed at when the aim ray hits nothing.
    gw::GameObject* TargetFire = nullptr;
    // The bullets, fired in index order.
    std::vector<BulletFire*> BulletFires;
    // The bullet shown loaded in the gun, one per bullet index.
    std::vector<gw::GameObject*> ParentBullets;
    // The template of the bullets a bought shot needs beyond those above: each copy is loaded
    // under the gun in a holder of its own and joins both lists.
    gw::Prefab BulletTemplate;
    ::RayCastGun* RayCastGun = nullptr;
    ::Gun* gunSet = nullptr;
    // Bullets already fired.
    int IdBullet = 0;
    // A shot or reload is in progress; the fire button is ignored.
    bool checkFire = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Selection and the interact button.
    void SetItem(gw::Transform& select);
    void ClickInteract();
    void ResetEventUi();
    // Plays pickup icon `id`.
    void SetKey(int id);
    // Runs the handler of `kind` (interact and drone-move buttons); false when there is none.
    bool RunHandler(int kind);

    // Handlers of the simple pickups and switches.
    void GetCard();
    void CardOpenTu();
    void GetController();
    void GetPin();
    void Gun();
    void Cong8();
    void HoSo();
    void HuyHieu();
    void Dan();
    void OpenDoor();
    void SetNumber();

    // Chapter two's books: pick up a library book, use a bookcase, take a shelf book, put it
    // into a free position; the change of the shelf's misplaced count a placement makes; the
    // rewards' side (give up the carried library book and return its number; forget the carried
    // shelf book).
    void GetSach();
    void SetSach();
    void LaySach();
    void DatSach();
    int CheckSachTrue(::ProccessBook* pk);
    int GetSachByAds();
    void ProccessGetBook();
    // Chapter two's pillar switch seen from the character: the drone flies to it.
    void TruMove();

    // Drone placement: the start spot of the current area.
    void SetDroneStart();

    // The drone's buttons: switch between character and drone, send the drone to the selected
    // pad, teleport it to the spot of the area before the player's (nothing in area 0).
    void Drone();
    void ClickMoveDrone();
    void Btn_Tele();
    // Control to the drone, and back to the character.
    void SetDrone();
    void SetPlayer();
    // After `time` s: the drone view's filter off (`status`) or on (with the ray off).
    gw::Sequence SetPlayerActive(bool status, float time);
    // The pad handlers run by the drone-move button: a door button (kind 3) and a pillar
    // opener (kind 19).
    void OpenDoorDrone();
    void OpenDoorDrone2();

    // The shooting stage's fire button, and the double shot's spent bullet.
    void Btn_Fire();
    void SetX2Shoot();
    // After a shot: reload while bullets remain, else the stage end.
    gw::Sequence SetBullet();
    gw::Sequence SetFireBullet();
    // The stage end: won with three hits or more, otherwise the sheriff shoots.
    gw::Sequence SetWinMap();

    // The game-flow buttons: pause and continue, back to the menu, the revive of the game-over
    // screen and the speed boost.
    void Pause();
    // Stops game time 0.6 s after the pause button, so the pause screen can come in first.
    gw::Sequence PauseGame(bool check);
    void SetPause(int status);
    // Drops the freeze a pause press scheduled and has not yet made, so that nothing stops the
    // game once the pause is over. Continue and home do it; so does `EndPause`.
    void CancelPendingPause();
    // A loss, the finish screen or a revive takes over from a pause: the pending freeze is
    // dropped and, while the pause screen is up, it goes and the game runs on as after continue
    // (without the button's click).
    void EndPause();
    void Btn_Continue();
    void ContinueGame();
    void Btn_Home();
    // Reloads the game scene, which restores from the stored save point.
    void SetLoadScene();
    void Revive();
    void X2_Speed();
    // The boost without a video (the speed gift of the reward popups).
    void Get_X2_Speed();
    // Ends one boost 15 s after it began.
    gw::Sequence ResetSpeed();
    // What a paid revive or boost does; the video's callbacks call these.
    void OnRevive(bool rewarded);
    void OnX2Speed(bool rewarded);

    // The reward popup's buttons and the popup timing.
    void ClosedPopup();
    void WatchAdsPopUp();
    gw::Sequence startPopUp(int id, std::string gift, float time);
    gw::Sequence DelayPopUp();
    // Requests an interstitial, then holds further popup-close requests for the interval.
    gw::Sequence CheckShowInter();

    // The rating popup's buttons.
    void Rate(int stars);
    void Btn_MaybeLate();
    void Btn_Close();

    // Chapter three: turtle pieces, press machines and levers, shapes and fridge slots, and the
    // two mini-games' entries and exits.
    void GetManhRua();
    void SetMayDap();
    void SetCanGat();
    void SettTronVuong();
    void GettTronVuong();
    void ControllerMap3();
    void ExistMiniGame3();
    void MiniGame4();
    void ExistMiniGame4();

    // Registers (or replaces) the handler of an item kind; chapter puzzles add theirs.
    void SetAction(int kind, Handler handler);

  private:
    void BuildActions();
    void BuildActionsMap3();
    // The selected object, or null (logged) when nothing is selected.
    gw::GameObject* SelectedObject(const char* handler) const;
    void ShowKey(int id);
    void PlaySound(std::string_view what);
    void OfferPopUp(int id, std::string_view gift);
    void Report(std::string_view itemName);
    // The double-shot offer rests 8 s.
    gw::Sequence ClearDelay();
    // Makes sure bullet `index` and its holder exist, loading copies of `BulletTemplate` up to
    // it; false (logged) when they cannot be made.
    bool LoadBullets(int index);

    // Doubles (or halves) the walking speed; false (logged) without a player.
    bool ScaleSpeed(float factor);
    gw::Sequence LoadSceneAfter(float time);
    // The pause screen goes, game time runs, the music and the story voice go on.
    void ResumeFromPause();

    // The stage end has begun: no more shots, and no second outcome.
    bool stageEnded_ = false;
    // The freeze the last pause press scheduled.
    gw::Sequence pauseGame_;
};
