#pragma once
// Mini-game three, the claw machine. While it is on, the joystick steers the claw across the
// machine inside its x and z limits and tilts the machine's stick model with the input; a tap on
// the machine's grab control (on the layer "Controller") lowers the claw to height 9, waits, and
// raises it back to 15. What the claw catches is the business of the grabber on it.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace gw {
class AudioSource;
class FloatingJoystick;
class GameObject;
}  // namespace gw

class ProccessMinigame3_3 : public gw::Behaviour {
    GW_COMPONENT(ProccessMinigame3_3, gw::Behaviour);

  public:
    // Where the machine's controls sit while it is played, and while it is not.
    static constexpr gw::Vec3 kPlayPosition{61.58f, 5.44f, -598.57f};
    static constexpr gw::Vec3 kPlayEuler{0, 0, 14};
    static constexpr gw::Vec3 kRestPosition{64.35f, 1.6f, -598.72f};
    static constexpr float kClawDown = 9.0f;
    static constexpr float kClawUp = 15.0f;
    static constexpr float kTilt = 40.0f;

    gw::FloatingJoystick* joystick = nullptr;
    // Shown while the mini-game is on and the stick is left alone.
    gw::GameObject* Joy = nullptr;
    // The machine's stick model.
    gw::GameObject* CongTac = nullptr;
    // The claw.
    gw::GameObject* TayCam = nullptr;
    float speed = 10.0f;
    float minCamAngleX = 0, maxCamAngleX = 0;
    float minCamAngleZ = 0, maxCamAngleZ = 0;
    // The claw follows the joystick (on, and no grab running).
    bool IsMove = false;
    gw::GameObject* Tutorial = nullptr;
    // The claw's motor.
    gw::AudioSource* aus = nullptr;
    // The motor sound is playing.
    bool IsRun = false;

    ProccessMinigame3_3();
    void Update() override;

    // On (true) or off.
    void SetMove(bool status);
    void RunAudio(bool status);
    // The grab: down, wait, up.
    void GetJoy();
    gw::Sequence MoveDown();

  private:
    // The claw moves to `height` in 1 s; `then` runs on arrival.
    void MoveClaw(float height, std::function<void()> then);

    // The player is at the machine (entered and not left), and a grab is on its way down or up.
    // The claw follows the joystick only with the first and without the second: a grab that
    // ends after the player has left leaves it still.
    bool playing_ = false;
    bool grabbing_ = false;
};
