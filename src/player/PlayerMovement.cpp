/*
 * Feeds the locomotion step once a frame and carries out its side effects. `Update` gathers keys,
 * axes, joystick and camera directions into a plain input, lends the component's fields to the
 * step as a state and copies the changed ones back; the world is reached through a small adapter
 * over the character controller. Walk changes and jumps come back as a result and become
 * animation, the robot's flag and the grace timer. Timed sequences write the same fields between
 * steps, so their changes count from the next one.
 */
#include "player/PlayerMovement.h"

#include "audio/AudioManagers.h"
#include "enemies/ProccessBotMap2.h"
#include "engine/core/Checked.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/motion/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/RectTransform.h"
#include "level/Map2.h"
#include "level/MapController.h"
#include "player/PlayerMotor.h"
#include "player/SetMovePlayer.h"
#include "ui/EventUi.h"

namespace {

// The engine's side of the step: the character controller and the ground sphere.
class ControllerWorld final : public PlayerMotorWorld {
  public:
    ControllerWorld(PlayerMovement& pm, gw::Engine& e) : pm_(pm), engine_(e) {}

    void Move(const gw::Vec3& motion) override {
        if (pm_.controller) pm_.controller->Move(motion);
    }
    bool GroundCheck() override {
        const gw::Vec3 feet =
            pm_.groundCheck ? pm_.groundCheck->position() : pm_.transform().position();
        return gw::Physics::CheckSphere(engine_, feet, pm_.distance, pm_.groundLayer);
    }

  private:
    PlayerMovement& pm_;
    gw::Engine& engine_;
};

}  // namespace

void PlayerMovement::OnEnable() {
    canMove = true;
}

void PlayerMovement::Start() {
    IsJump = false;
    if (!controller)
        gw::Log::Warning("PlayerMovement: no character controller, the player stays put");
    if (!groundCheck) gw::Log::Warning("PlayerMovement: no ground check, the feet are the origin");
}

void PlayerMovement::Update() {
    gw::Engine& e = engine();
    const gw::Input& in = e.input();

    PlayerMotorInput input;
    input.editorKeyDown = in.GetKeyDown(gw::KeyCode::A);
    input.jumpKeyDown = in.GetKeyDown(gw::KeyCode::Space);
    input.keysTakeOver = in.movementKeysTakeOver();
    input.movementKeyHeld = in.AnyMovementKeyHeld();
    input.keyboard = {in.GetAxis("Horizontal"), in.GetAxis("Vertical")};
    // Without a joystick its input stays zero; without a pivot below, the directions stay at their
    // defaults, +x and +z.
    if (joystick) input.joystick = {joystick->Horizontal(), joystick->Vertical()};
    if (camTarget) {
        input.right = camTarget->transform().right();
        input.forward = camTarget->transform().forward();
    }
    input.deltaTime = e.time().deltaTime;

    // Filled by position: the order must match the fields of `PlayerMotorState`, as five bools in
    // a row would swap without a compile error.
    PlayerMotorState state{CheckMovePlayer, canMove, editor, checkMove, isGrounded, move, velocity};
    ControllerWorld world(*this, e);
    const PlayerMotorResult r =
        PlayerMotorStep(PlayerMotorTuning{speed, gravity, jumpHeight}, state, input, world);
    // `CheckMovePlayer` and `canMove` are not copied back because the step only reads them.
    editor = state.editor;
    checkMove = state.checkMove;
    isGrounded = state.isGrounded;
    move = state.move;
    velocity = state.velocity;

    // Walk change first, so that a jump begun in the same frame sets the animation last.
    if (r.walk != WalkChange::None) OnWalkChanged(r.walk == WalkChange::Started);
    // The step has applied the take-off already; the sequence does the rest of the jump.
    if (r.jumped) StartSequence(JumpSequence());
}

void PlayerMovement::OnWalkChanged(bool walking) {
    if (walking) {
        SetAni(kWalk);
        SetRobotPlayerMove(true);
        CheckMovePlayer2 = true;
        CancelGraceTimer();
    } else {
        SetAni(kStand);
        SetRobotPlayerMove(false);
        StartGraceTimer();
    }
}

void PlayerMovement::Jump() {
    if (!isGrounded) return;
    // The next step takes off with this speed, under gravity from then on; the character has
    // left the ground even if its input is frozen and the ground is not tested again.
    velocity.y = JumpSpeed(jumpHeight, gravity);
    // With the default height 2 and gravity -9.81 the speed above is sqrt(39.24), about 6.26.
    // Clearing the flag also turns away a second call before the next step.
    isGrounded = false;
    StartSequence(JumpSequence());
}

gw::Sequence PlayerMovement::JumpSequence() {
    const gw::LifeId alive = lifeId();
    SetAni(kStand);
    if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->Jump, 1);
    SetRobotPlayerMove(true);
    CheckMovePlayer2 = true;
    CancelGraceTimer();
    co_await gw::WaitForSeconds(1);
    if (!alive.alive()) co_return;
    // `checkMove` keeps its last value while `canMove` is off, so both are needed to tell that the
    // character still walks. The 1 s is fixed and not tied to landing.
    if (checkMove && canMove) {
        SetAni(kWalk);
    } else {
        SetRobotPlayerMove(false);
        StartGraceTimer();
    }
}

void PlayerMovement::SetJump() {
    IsJump = false;
    // With this cleared, the next step that accepts non-zero input reports a start again and
    // replays its effects.
    checkMove = false;
}

void PlayerMovement::SetAni(int status) {
    if (ani) ani->SetInteger("status", status);
    if (aniDk) aniDk->SetInteger("status", status);
    SetAniSachs(status);
}

void PlayerMovement::SetAniSachs(int status) {
    const EventUi* ui = EventUi::instance;
    if (!ui || ui->idSach == -1) return;
    if (gw::Animator** book = gw::ElementAt(SachsController, ui->idSach, "SachsController"))
        if (*book) (*book)->SetInteger("status", status);
}

// A walk cut short here is still marked in `checkMove`, so the next step that accepts input and
// reads zero reports the stop.
void PlayerMovement::setMove() {
    if (joystick) {
        joystick->ResetInput();
        if (gw::RectTransform* pad = joystick->background()) pad->gameObject().SetActive(false);
    }
    SetAni(kStand);
}

gw::Sequence PlayerMovement::SetPausePlayer(bool pause, float time) {
    const gw::LifeId alive = lifeId();
    co_await gw::WaitForSeconds(time);
    if (!alive.alive()) co_return;
    // Despite the name, true lets the step run and false stops it.
    CheckMovePlayer = pause;
    SetAni(kStand);
}

gw::Sequence PlayerMovement::SetCoillisionPlayer(float time, float vex) {
    const gw::LifeId alive = lifeId();
    co_await gw::WaitForSeconds(time);
    if (!alive.alive()) co_return;
    velocity.x = vex;
    velocity.z = vex;
}

void PlayerMovement::SetVelocity() {
    // Both start now: the first sets the shove, the second ends it after 2 s, about 4 units along
    // each axis if the step runs and nothing blocks it.
    StartSequence(SetCoillisionPlayer(0, 2));
    StartSequence(SetCoillisionPlayer(2, 0));
}

void PlayerMovement::SetRobotPlayerMove(bool moving) {
    // The flag lives on chapter two's holder whichever chapter is played.
    if (MapController* maps = MapController::Ins; maps && maps->Map2 && maps->Map2->BotMap)
        maps->Map2->BotMap->checkPlayerMove = moving;
}

void PlayerMovement::StartGraceTimer() {
    if (SetMovePlayer) SetMovePlayer->StartGrace();
}

void PlayerMovement::CancelGraceTimer() {
    if (SetMovePlayer) SetMovePlayer->CancelGrace();
}
