#pragma once
// The sheriff of chapter one. He walks the chapter's four authored paths, waits for the player,
// leads the player on while his two proximity sensors stop him whenever the player falls behind,
// turns to look at what the chapter's sequences present (the television, the first door's
// button, the shooting target), carries the two birds while he walks, and shoots the player when
// the shooting stage is lost. He never chases anyone: the path follower, the triggers he walks
// into and the calls of the level controller, the chapter holder and the birds drive him.
//
// Paths carry their number in their name ("Path_L02": the first capital L, then the number);
// the end of each path calls `SetMoveAgain`, which reacts by that number.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace gw {
class Animator;
class AudioSource;
class GameObject;
class PathFollower;
class Transform;
class WaypointPath;
}  // namespace gw

class ChimProccess;
class ComeHereAu;
class MapController;
class ProccessInteracBot;

class ProccessSheriff : public gw::Behaviour {
    GW_COMPONENT(ProccessSheriff, gw::Behaviour);

  public:
    // Animation states ("status").
    static constexpr int kStand = 0;
    static constexpr int kWait = 1;
    static constexpr int kFacing = 2;
    static constexpr int kRun = 3;
    static constexpr int kWalk = 4;
    static constexpr int kFire = 5;

    static constexpr float kRunSpeed = 15.0f;
    static constexpr float kFinalWalkSpeed = 5.0f;

    gw::PathFollower* sm = nullptr;
    // Set to `MapController::Ins` when the scene starts.
    MapController* ControllerMap = nullptr;
    // [0] the inner sensor, [1] the outer one; both start inactive.
    std::array<ProccessInteracBot*, 2> ProccessInteracBotl{};
    // What he turns to and, while `CheckLook`, keeps looking at.
    gw::Transform* Target = nullptr;
    // Touching him does not start an escort leg.
    bool checkMoveFirst = false;
    bool CheckLook = false;
    // He may walk: the player is within the sensors, or a sequence released him.
    bool checkMove = true;
    // An escort leg has started; until then the sensors only record the player.
    bool CheckStart = false;
    // Seconds of every turn.
    float timeRo = 3.0f;
    bool checkOpenDoor1 = false;
    // The two birds; bird 0 is the one whose active state is tested.
    std::array<ChimProccess*, 2> chimProccesses{};
    gw::Animator* anim = nullptr;
    // The heading saved when he last stopped (Euler degrees in [0, 360)).
    gw::Vec3 BotRotaion{0, 0, 0};
    // His own voice, used by the path-event operations.
    gw::AudioSource* aus = nullptr;
    gw::Transform* Bullet = nullptr;
    gw::GameObject* Gun = nullptr;
    // The calls enabled when he waits for the player the second time.
    ::ComeHereAu* ComeHereAu = nullptr;
    gw::GameObject* ComeHereAu2 = nullptr;
    // The next escort leg plays the narration `story9`.
    bool CheckPath2 = false;

    ProccessSheriff();
    void Start() override;
    void Update() override;
    void OnTriggerEnter(gw::Collider& other) override;

    // The number a path's text form carries after its first capital L ("Path_L05
    // (WaypointPath)" -> 5); none when there is no L or no number after it. It reads nothing
    // but the text (ProccessSheriffNames.cpp), so tools can build it alone.
    static std::optional<int> PathNumber(std::string_view text);
    // The text form of a path: its object's name and its kind in brackets.
    static std::string PathText(const gw::WaypointPath& path);

    // Phases.
    void StartMove();
    void RotationSheriff();
    // `onStopped`, when set, runs once the turn has ended with him standing (not walking on).
    void PauseMove(int SetAniStay, std::function<void()> onStopped = {});
    void SetResume();
    void SetMoveAgain();
    // `onStopped` as for `PauseMove`: he stands facing `target`.
    void RotationCameraBot(gw::Transform* target, std::function<void()> onStopped = {});
    void SetOpenDoor1();
    gw::Sequence Proccess1();
    void Proccess2();
    void Proccess3();
    void ProccessRevive1();
    gw::Sequence FirePlayer();
    void SetAni(int status);

    // Available to the paths' waypoint events.
    void SetPath(gw::WaypointPath* path);
    void SetPathContainer(gw::WaypointPath* path);
    gw::Sequence SetAudioSFx(gw::AudioClipRef clip, float time);
    gw::Sequence SetAudioSteriff(gw::AudioClipRef clip, float time);
    void SetPauseAudio(bool isPause);

  private:
    // The heading that faces `point` about the vertical axis, the other two angles 0.
    gw::Vec3 FacingEuler(const gw::Vec3& point) const;
    // Every turn: a rotation tween of `timeRo` seconds, the shorter way.
    void Turn(const gw::Vec3& euler, std::function<void()> onDone);
    void SetSensors(bool active);
    void SetSensor(int index, bool active);
    // Both birds to `status`, attached to `parent` (null: the scene root), if bird 0 is out.
    void CarryBirds(int status, gw::Transform* parent, bool onlyIfOut);
    bool BirdOut() const;
    gw::WaypointPath* PathAt(int index) const;
    gw::Transform* PlayerTransform() const;
    void Narrate(gw::AudioClipRef clip, float delay);
    void Run(gw::Sequence seq);
    gw::Sequence SetResumeLater(float time);
    gw::Sequence SetRotaionSheriff();
    gw::Sequence ShottingPlayer();
};
