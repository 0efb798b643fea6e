#pragma once
// The player's trigger events and scripted sequences. It sits on the player's object and reacts
// to the volumes the level places along the way, told apart by tag (table in `Start`) and
// carrying small numbers in their names: camera cut-scene cues (`SetCameraN`), area markers
// (`BoxPNN`), save points (`Save_NN`, `LSave_NN` for a chapter start), lose zones (`GameOverN`),
// win zones (`GameWinN`), ground and floor triggers (`SetPlayerN`) and the buffalo's reach. For
// the first second of the scene every volume is ignored, with one exception: an area marker
// the player stands in when that second ends counts as entered then, so a player who starts
// inside a marker is in its area.
//
// It also owns the short sequences with which the whole game freezes and releases the player,
// turns the camera pivot towards something, or carries the player on a moving platform. They
// return unstarted sequences; start them on this component:
//
//     pp->StartSequence(pp->ContinueMovePlayer(false, 0));
//     pp->StartSequence(pp->ContinueMovePlayer(true, 4.5f));   // frozen for 4.5 s
//
// The level controller holds the scene's one instance in `GameController::ProccessPlayer`.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "boot/Tag.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace gw {
class GameObject;
class Transform;
}  // namespace gw

class GameContext;
class PlayerMovement;
class SetCamControl;

class ProccessPlayer : public gw::Behaviour {
    GW_COMPONENT(ProccessPlayer, gw::Behaviour);

  public:
    using Handler = std::function<void(gw::GameObject&)>;

    // The camera pivot the turning sequences rotate and that looks at `target`.
    gw::GameObject* Camera = nullptr;
    // Collider tag -> handler, built when the scene starts.
    std::unordered_map<Tag, Handler> actions;
    PlayerMovement* pm = nullptr;
    SetCamControl* sc = nullptr;
    // A point on the player the sheriff aims at.
    gw::Transform* target2 = nullptr;
    // False until 1 s after the scene starts; volumes are ignored while false.
    bool CheckDelay = false;
    bool CheckCam4 = false;
    // What `Camera` faces every frame while `IsCheckLookat` holds.
    gw::Transform* target = nullptr;
    bool IsCheckLookat = false;
    // The player's light, switched on by some sequences.
    gw::GameObject* light = nullptr;

    static constexpr float kStartDelay = 1.0f;
    // Seconds of a camera turn.
    static constexpr float kTurnSeconds = 1.0f;

    ProccessPlayer() = default;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(gw::Collider& other) override;
    void OnTriggerExit(gw::Collider& other) override;

    // The trigger handlers, by tag.
    void SetCamera(gw::GameObject& other);
    void BoxDrone(gw::GameObject& other);
    void PointSave(gw::GameObject& other);
    void SetGameWin(gw::GameObject& other);
    void SetGameOver(gw::GameObject& other);
    void SetBuff_Low(gw::GameObject& other);
    void SetPlayer(gw::GameObject& other);

    // Timed sequences (start them on this component).
    gw::Sequence SetDelay();
    // After `time` s: the action buttons, walking and dragging on (`status`) or off.
    gw::Sequence ContinueMovePlayer(bool status, float time);
    // After `time` s: walking on or off, the joystick stopped.
    gw::Sequence ContinueMove(float time, bool status);
    // After `time` s: dragging suspended (`status`) or resumed.
    gw::Sequence SetCam(bool status, float time);
    // After `time` s: the player's object under `parent` (null: the scene root), keeping its
    // world position.
    gw::Sequence SetParentPlayer(gw::Transform* parent, float time);
    // Turns the pivot to face `target` about the vertical axis.
    gw::Sequence RotationCamera(gw::Transform* target, float Time, bool callBack);
    // Turns the pivot to look at `target` from above or below as well.
    gw::Sequence RotationCameraXY(gw::Transform* target, float Time, bool callBack);
    // Looks at chapter two's buffalo for `time` s and back.
    gw::Sequence OpenDoor6(float time);
    // Camera cue 4: the buffalo's entrance.
    gw::Sequence ProccessCam4();
    // Turns to chapter two's fixed point and keeps looking at it.
    gw::Sequence SetGameOverMap2();

    // Immediate operations.
    void SetMovePlayer(bool status);
    // The player rides `parent` with the movement step off for 4.5 s, then is released.
    void ProccessSavePoint3(gw::Transform* parent);
    void SetLightMap3();
    // Riding a moving cabin (`Move` false: layer "NullBox", movement off and the player under
    // `parent` after `time` s) or released from it (`Move` true: layer "Player", movement on
    // after `time` s, the player under `parent`, normally none).
    void SetMoveElevator(gw::Transform* parent, float time, bool Move);

    // The numbers carried by volume names; none (logged by the handlers) when missing. They
    // read nothing but the name (ProccessPlayerNames.cpp), so tools can build them alone.
    // The last character as a digit: "SetCamera4" -> 4.
    static std::optional<int> TrailingDigit(std::string_view name);
    // The last two characters as a number: "LSave_07" -> 7.
    static std::optional<int> SavePointNumber(std::string_view name);
    // The two characters after the first 'P': "BoxP12" -> 12.
    static std::optional<int> AreaNumber(std::string_view name);
    // The progress label of a save point ("1_1" for 1), or empty for numbers without one.
    static std::string_view SaveLabel(int n);

  private:
    // The level of this player's engine.
    GameContext& Level();
    // Tweens `Camera` to the Euler angles `euler` in `kTurnSeconds`, shortest way, and
    // records them as the angles dragging continues from; `onDone` runs when the turn ends.
    void TurnCamera(const gw::Vec3& euler, std::function<void()> onDone);
    // Starts a sequence on this component, or logs when the player's object is inactive.
    void Run(gw::Sequence seq);
    // The area marker the player still stands in when the first second ends, of those entered
    // while volumes were ignored (the last entered wins, as when walking in), is entered then.
    void EnterStartArea();

    // Area markers entered during the first second and not left since, in the order entered.
    std::vector<gw::Ref<gw::GameObject>> startAreas_;
};
