#pragma once
// The level controller of the game scene: the level state that several subsystems share
// (chapter one's item counts, key cards, pins, who is under control, pillar and book state),
// chapter one's item countdown and its finish, story voice clips, the start-of-play report, and
// the camera primitives the cut-scenes are made of. Pickups, rewards, triggers, enemies and
// mechanisms call it through `GameController::ins`.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/render/Material.h"

namespace gw {
class AudioSource;
class CameraBrain;
class GameObject;
class Light;
class Transform;
class VirtualCamera;
}  // namespace gw

class DroneMovement;
class Pin;
class PlayerMovement;
class ProccessPlayer;
class ProccessRayCast;
class ProccessSheriff;
class SetCamControl;

class GameController : public gw::Behaviour {
    GW_COMPONENT(GameController, gw::Behaviour);

  public:
    using Clip = gw::AudioClipRef;

    // Slots of `data`, in the order of the first five stored item counters.
    static constexpr int kHandcuffs = 0;
    static constexpr int kGun = 1;
    static constexpr int kBullets = 2;
    static constexpr int kBadge = 3;
    static constexpr int kRecord = 4;
    static constexpr int kHandcuffsComplete = 3;
    static constexpr int kBulletsComplete = 5;

    static GameController* ins;

    // The remote control has been picked up (or a save point restored it).
    bool CheckDieuKhien = false;
    // The character, not the drone, is under the player's control.
    bool CheckPlayer = true;
    // The drone is available.
    bool CheckDrone = false;
    DroneMovement* drone = nullptr;
    gw::GameObject* AniDrone = nullptr;
    PlayerMovement* playerMovement = nullptr;
    SetCamControl* setCam = nullptr;
    ::ProccessSheriff* ProccessSheriff = nullptr;
    ::ProccessPlayer* ProccessPlayer = nullptr;
    // The virtual-camera brain; taken from the engine when the controller wakes if the scene
    // left it empty.
    gw::CameraBrain* CameraBrain = nullptr;
    ::ProccessRayCast* ProccessRayCast = nullptr;
    gw::VirtualCamera* VirtualCamera = nullptr;
    // Plays the story voice clips.
    gw::AudioSource* aus = nullptr;
    gw::AudioSource* aus2 = nullptr;
    // The virtual cameras by camera number: 0 the character's, 1 the drone's, the others fixed
    // story viewpoints.
    std::vector<gw::GameObject*> cameras;
    // Pillars destroyed.
    std::vector<int> IdTrus;
    // Books per shelf number.
    std::array<int, 6> Sach{};
    bool IsSach = false;
    // Chapter one's item counts (handcuffs, gun, bullets, badge, record); every slot counts in
    // the item check.
    std::vector<int> data = std::vector<int>(5, 0);
    // Key cards held, by card number.
    std::vector<int> card = std::vector<int>(5, 0);
    int cardTu = 0;
    bool CheckTime = false;
    // Chapter one's two pins, taken from the chapter-one holder when the scene starts.
    std::vector<Pin*> pins;
    bool checkOpenFirst = false;
    // Length of chapter one's countdown, in seconds, and the seconds left.
    int SetTimeSup = 5;
    int SetTimeleft = 0;
    // Chapter one's finish has begun.
    bool checkWin = false;
    int FireFire = 0;
    std::vector<std::string> s;
    int SetSaiViTri = 0;
    bool IsUp = false;
    bool IsDown = true;
    int idTru = -1;
    int IdDieuKhien = -1;
    std::vector<gw::GameObject*> Book;
    gw::Light* LightMain = nullptr;
    // Chapter three's metallic materials.
    std::array<gw::MaterialRef, 4> materials{};

    GameController();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Reports the start of play by the stored save point.
    void SetPlay();

    // Chapter one's inventory.
    void SetData(int index);
    void SetAll(int id, int index);
    bool CheckData();
    bool CheckDataFinish();
    void StartRunTime();
    void SetFinish();
    void SetRevive1();
    gw::Sequence RunTime();
    gw::Sequence SetTimeRun();

    // Pins and key cards.
    void SetPin(int id);
    void SetPinAll();
    void SetCard(int id);
    // Reads the key cards stored before a reload back into `card`.
    void SetCard();
    int GetCard() const;

    // Story voice clips.
    gw::Sequence SetMusic(Clip ac, float volue, float time);
    gw::Sequence SetPause(bool pause, float time);

    // Who is under control and where the character stands.
    void SetPlayer();
    void SetUpPlayer(bool status, int id);
    // Hands control to the drone: camera 0 off, camera 1 on, the character held still.
    void SetDrone();
    // Makes the drone available once both pins and the remote control are held.
    void CheckGetDrone();

    // Chapter one's sequences.
    void SetOpenDoor1();
    void BomNo();
    gw::Transform* Proccess1();
    void Proccess2();
    void Proccess3();
    gw::Sequence ProcceessGame1();

    // Camera primitives: switch now, switch after `time` seconds, set the brain's default blend
    // time after `time` seconds. Each scheduled step is an independent sequence.
    void SetCam(int id1, int id2);
    gw::Sequence ProccessCam(int id1, int id2, float time);
    gw::Sequence BlendCamera(float time, float flex);
    // The explosion shake of camera 15.
    gw::Sequence SnackCamera();
    // Chapter three's metallic look: "_Metallic" 0 when `status` is true, 1 when false.
    void SetMaterialMap3(bool status);
    void SetLightMater(bool status);

    // The cut-scene schedules: each is a group of independent timed steps started together.
    // Camera cue 1: to camera 4 and back over 4 s.
    void ProccessPlayer1();
    // Camera cue 2: to camera 5, which stays.
    void ProccessPlayer2();
    void ProccessPlayer2Up();
    // Chapter two's cue: cameras 11 and 12.
    void ProccessMap2_1();
    // The water puzzle on camera 16.
    void SetCamMap3();
    // Mini-game three's approach on cameras 17 and 18.
    void SetCamMinigame3();
    // A pillar opens, shown on camera 19, back to whichever of the character and the drone
    // had control.
    void SetCamMinigame1();
    // The shooting stage's zoom from `start` to `finish` degrees after 1.5 s; with `callback`
    // it zooms back out, and then shows the fire controls.
    gw::Sequence SetShowCam3(float start, float finish, bool callback);
    // After `time` s the camera control follows `cameras[id]`, kept at angles (a_x, a_y).
    gw::Sequence SetCamTarget(float time, int id, float a_x, float a_y, float a_z);

    // The drone: put 6 units above the character and sent to `target` in 0.5 s; the first
    // door's button pressed from afar.
    void SetDroneMove(gw::Transform* target);
    void OpenDoorDrone1();

    // Chapter three's mini-games: the claw machine on camera 14 and the balloon gallery on camera
    // 15, entered (true) and left.
    void SetMiniGame3(bool status);
    void SetMiniGame4(bool status);
    // Keeps the character's pivot, and with it the drag control, active under camera `id`.
    gw::Sequence KeepDragControl(int id);

    // The shooting stage: one more hit, bullets added, a bullet bought by reward.
    void SetFire();
    void SetDataBullet(int index);
    void SetX2Dan();

    // Chapter two's books. Bookcases: `SetSach` records book `id` as placed, stores it and
    // detects the end; `GetSach` counts the books not yet placed; `GetDataBook` restores the
    // placed books from the store. Shelf: `SetVitri` applies a change of the misplaced count;
    // `ProccessListBook` removes `g` from `Book` (false) or appends it (true); `SetAutoSortX2`
    // takes the first misplaced book off the list (null when empty).
    void SetSach(int id);
    int GetSach() const;
    void GetDataBook();
    void SetVitri(int x, gw::GameObject* g);
    void ProccessListBook(bool IsAdd, gw::GameObject* g);
    int GetSaiViTri() const;
    void SetAutoSortX2(gw::GameObject*& g);

    // Chapter two's pillars: a destroyed pillar's number, the defeat rule (pillar 2, or pillars
    // 0 and 1, destroyed) and whether the buffalo should charge the pillar the player is on.
    void SetTruDestroy(int idTru);
    bool GetTruDestroy() const;
    bool IsAttackPillar() const;

  private:
    // Starts a sequence on this component, or logs when the object is inactive.
    void Run(gw::Sequence seq);
    // Starts the player's freeze (`status` false) or release after `time` seconds.
    void ContinueMovePlayer(bool status, float time);
    // Steps that call into chapter one's sheriff and game sequence.
    void ReviveSheriff();
    void SetAudioWarring(bool mute);
    gw::GameObject* Camera(int id, const char* what) const;
};
