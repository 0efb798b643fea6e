// The character's locomotion rules, played on a scripted world: every move the step asks for is
// recorded, and the ground test answers what the case says.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "player/PlayerMotor.h"

namespace {

// Replaces physics for PlayerMotorStep, which takes tuning, state, input and a world, changes the
// state in place and returns the walking edge and whether a jump began. A free step asks for two
// moves, walking first and velocity second, so tests read the front of the list for walking and
// the back for falling or jumping. Frozen input leaves just the velocity move, and the master
// switch leaves none. State and recorded moves carry over between steps, so each case starts with
// new ones.
class ScriptedWorld final : public PlayerMotorWorld {
  public:
    bool ground = true;
    // Tells a ground test that was never made from one that answered false.
    int groundChecks = 0;
    std::vector<gw::Vec3> moves;

    void Move(const gw::Vec3& motion) override { moves.push_back(motion); }
    bool GroundCheck() override {
        ++groundChecks;
        return ground;
    }
};

// A long frame that keeps the sums round: gravity of -20 changes the speed by 2 per step.
constexpr float kDt = 0.1f;

PlayerMotorInput Input(gw::Vec2 stick = {0, 0}) {
    PlayerMotorInput in;
    in.joystick = stick;
    in.deltaTime = kDt;
    return in;
}

// Walking speed 10, gravity -20 and jump height 2, filled by position, so reordering the fields of
// PlayerMotorTuning would change what these numbers mean.
PlayerMotorTuning Tuning() {
    return PlayerMotorTuning{10.0f, -20.0f, 2.0f};
}

}  // namespace

TEST(PlayerMotor, MasterSwitchOffHangsStillWithoutGravity) {
    ScriptedWorld world;
    world.ground = false;
    PlayerMotorState s;
    s.CheckMovePlayer = false;
    s.velocity = {0, -3, 0};
    // Stick, jump and A key all ask for something, so a quiet step is the switch's doing and not a
    // lack of input.
    PlayerMotorInput in = Input({1, 1});
    in.jumpKeyDown = true;
    in.editorKeyDown = true;
    const PlayerMotorResult r = PlayerMotorStep(Tuning(), s, in, world);
    EXPECT_TRUE(world.moves.empty());
    EXPECT_EQ(world.groundChecks, 0);
    // One step of gravity would have made this -5.
    EXPECT_FLOAT_EQ(s.velocity.y, -3.0f);
    EXPECT_FALSE(s.editor) << "not even the A key is read while the step is off";
    EXPECT_EQ(r.walk, WalkChange::None);
    EXPECT_FALSE(r.jumped);
}

TEST(PlayerMotor, FrozenInputInTheAirKeepsFallingWithoutNewGroundTests) {
    ScriptedWorld world;
    world.ground = true;  // the floor is there, but a frozen step does not look for it
    PlayerMotorState s;
    s.canMove = false;
    s.isGrounded = false;
    for (int i = 0; i < 3; ++i) PlayerMotorStep(Tuning(), s, Input({1, 0}), world);
    EXPECT_EQ(world.groundChecks, 0);
    EXPECT_FALSE(s.isGrounded);
    EXPECT_NEAR(s.velocity.y, -20.0f * kDt * 3, 1e-5);
    // A walking move in each step would make it six.
    ASSERT_EQ(world.moves.size(), 3u) << "only the velocity move, no walking";
    EXPECT_NEAR(world.moves.back().y, -5.0f * kDt, 1e-5) << "the mean of -4 and -6";
    EXPECT_FLOAT_EQ(world.moves.back().x, 0.0f);
}

TEST(PlayerMotor, AFallCoversTheExactDistanceAtEveryFrameTime) {
    for (const int framesPerSecond : {30, 60, 120, 7}) {
        SCOPED_TRACE(framesPerSecond);
        ScriptedWorld world;
        world.ground = false;
        PlayerMotorState s;
        s.canMove = false;
        PlayerMotorInput in = Input();
        in.deltaTime = 1.0f / static_cast<float>(framesPerSecond);
        float fallen = 0;
        for (int i = 0; i < framesPerSecond; ++i) {
            PlayerMotorStep(Tuning(), s, in, world);
            // Moving by the mean of the old and new speed is exact under constant gravity. At 7
            // frames per second the new speed alone would fall about 11.43 units and the old one
            // about 8.57, instead of 10.
            fallen += world.moves.back().y;
        }
        EXPECT_NEAR(fallen, -10.0f, 1e-3) << "g t^2 / 2 after one second";
        EXPECT_NEAR(s.velocity.y, -20.0f, 1e-3);
    }
}

TEST(PlayerMotor, RisingIgnoresTheGroundUnderTheFeet) {
    for (const bool canMove : {true, false}) {
        SCOPED_TRACE(canMove ? "free" : "frozen on a stale ground result");
        ScriptedWorld world;
        world.ground = true;  // the feet are still within the ground sphere's reach
        PlayerMotorState s;
        s.canMove = canMove;
        s.isGrounded = true;
        s.velocity = {0, 5, 0};  // sent up by the jump button
        PlayerMotorInput in = Input();
        in.jumpKeyDown = true;
        const PlayerMotorResult r = PlayerMotorStep(Tuning(), s, in, world);
        // Upward speed alone means airborne, so the ground is not even asked. Otherwise the floor
        // still in reach would hold gravity off and allow a second jump; here the speed drops from
        // 5 to 3.
        EXPECT_EQ(world.groundChecks, 0);
        EXPECT_FALSE(s.isGrounded);
        EXPECT_FALSE(r.jumped) << "no second take-off on the way up";
        EXPECT_NEAR(s.velocity.y, 5 - 20.0f * kDt, 1e-5);
    }
}

TEST(PlayerMotor, AJumpWithFrozenInputComesBackDown) {
    // Before, the stale ground result kept gravity off and the character rose for ever.
    ScriptedWorld world;
    PlayerMotorState s;
    s.canMove = false;
    s.isGrounded = true;
    PlayerMotorInput in = Input();
    in.jumpKeyDown = true;
    ASSERT_TRUE(PlayerMotorStep(Tuning(), s, in, world).jumped);
    // Released after one step, so the flight comes from a single take-off.
    in.jumpKeyDown = false;
    float height = world.moves.back().y;
    // Starts at 1 because the jump step has already been counted: twenty steps of 0.1 s in all.
    // The end lies about 22.1 below the take-off, since a frozen step tests no ground and nothing
    // stops the fall.
    for (int i = 1; i < 20; ++i) {
        PlayerMotorStep(Tuning(), s, in, world);
        height += world.moves.back().y;
    }
    // Two seconds of flight from sqrt(80) under 20: the exact arc is 2 sqrt(80) - 40 at the end.
    EXPECT_NEAR(height, 2 * std::sqrt(80.0f) - 40, 1e-3);
    EXPECT_EQ(world.groundChecks, 0);
}

TEST(PlayerMotor, JumpRules) {
    struct Case {
        const char* what;
        bool canMove;
        bool groundNow;   // what the ground test answers
        bool lastGround;  // the result kept from before
        bool jumps;
    };
    // The fresh answer and the kept one disagree in every row, so the outcome shows which of them
    // decided: the fresh one when free, the kept one when frozen.
    const Case cases[] = {
        {"grounded and free", true, true, false, true},
        {"airborne and free", true, false, true, false},
        {"frozen on a stale ground result", false, false, true, true},
        {"frozen in the air", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedWorld world;
        world.ground = c.groundNow;
        PlayerMotorState s;
        s.canMove = c.canMove;
        s.isGrounded = c.lastGround;
        PlayerMotorInput in = Input();
        in.jumpKeyDown = true;
        const PlayerMotorResult r = PlayerMotorStep(Tuning(), s, in, world);
        EXPECT_EQ(r.jumped, c.jumps);
        if (c.jumps) {
            // Take-off at the start of the frame, gravity over the rest of it.
            const float takeOff = std::sqrt(2.0f * 2.0f * 20.0f);
            // The take-off speed is sqrt(80), about 8.94. After one step of gravity 6.94 is left,
            // and the move uses the mean, 7.94, over 0.1 s: about 0.79 up.
            EXPECT_NEAR(s.velocity.y, takeOff - 20.0f * kDt, 1e-4);
            EXPECT_NEAR(world.moves.back().y, (takeOff - 10.0f * kDt) * kDt, 1e-5)
                << "the take-off applies in the same frame";
        } else {
            // The speed starts at 0 and without a jump only gravity can change it.
            EXPECT_LE(s.velocity.y, 0.0f);
        }
    }
}

TEST(PlayerMotor, WalkingStateChangesOnlyOnEdges) {
    ScriptedWorld world;
    // One state runs through all the steps, so their order matters: start, keep walking, stop,
    // stay still. Each change is reported in the step where it happens and not repeated.
    PlayerMotorState s;
    // A stick barely off centre is walking.
    EXPECT_EQ(PlayerMotorStep(Tuning(), s, Input({0.001f, 0}), world).walk, WalkChange::Started);
    EXPECT_TRUE(s.checkMove);
    EXPECT_EQ(PlayerMotorStep(Tuning(), s, Input({0.5f, 0.5f}), world).walk, WalkChange::None);
    EXPECT_EQ(PlayerMotorStep(Tuning(), s, Input(), world).walk, WalkChange::Stopped);
    EXPECT_FALSE(s.checkMove);
    EXPECT_EQ(PlayerMotorStep(Tuning(), s, Input(), world).walk, WalkChange::None);
}

TEST(PlayerMotor, DirectionFollowsThePivotFlatAndUnnormalised) {
    ScriptedWorld world;
    PlayerMotorState s;
    PlayerMotorInput in = Input({1, 1});
    // A pivot turned 90 degrees and pitched: right is -z, forward is +x tilted down.
    in.right = {0, 0, -1};
    in.forward = {0.8f, -0.6f, 0};
    PlayerMotorStep(Tuning(), s, in, world);
    // Right plus forward is (0.8, -0.6, -1). The vertical part is replaced by the lift of 0.1, and
    // the flat part is not stretched back to full length, so a pitched pivot walks forward at 0.8
    // of the speed.
    EXPECT_FLOAT_EQ(s.move.x, 0.8f);
    EXPECT_FLOAT_EQ(s.move.y, 0.1f);
    EXPECT_FLOAT_EQ(s.move.z, -1.0f);
    ASSERT_EQ(world.moves.size(), 2u);
    EXPECT_NEAR(world.moves[0].x, 0.8f * 10 * kDt, 1e-5);
    EXPECT_NEAR(world.moves[0].y, 0.1f * 10 * kDt, 1e-5) << "the lift applies while walking";
    EXPECT_NEAR(world.moves[0].z, -1.0f * 10 * kDt, 1e-5);
}

TEST(PlayerMotor, StandingStillStillLiftsAndKeepsTheLandingVelocity) {
    ScriptedWorld world;
    PlayerMotorState s;
    s.velocity = {0, -7, 0};  // the speed it landed with
    PlayerMotorStep(Tuning(), s, Input(), world);
    ASSERT_EQ(world.moves.size(), 2u);
    EXPECT_NEAR(world.moves[0].y, 0.1f * 10 * kDt, 1e-5);
    // A grounded step adds no gravity either, or this would read -9.
    EXPECT_FLOAT_EQ(s.velocity.y, -7.0f) << "landing does not reset the vertical velocity";
}

TEST(PlayerMotor, TheAKeySwitchesToTheKeyboardForGood) {
    ScriptedWorld world;
    PlayerMotorState s;
    PlayerMotorInput in = Input({1, 0});
    // The two devices point along different axes, so the direction of the move shows which one
    // drives.
    in.keyboard = {0, 1};
    PlayerMotorStep(Tuning(), s, in, world);
    EXPECT_FLOAT_EQ(s.move.x, 1.0f) << "the joystick drives until A is pressed";
    in.editorKeyDown = true;
    PlayerMotorStep(Tuning(), s, in, world);
    EXPECT_FLOAT_EQ(s.move.z, 1.0f);
    EXPECT_FLOAT_EQ(s.move.x, 0.0f);
    // The key counts only in the step it goes down; from then on the choice lives in the state.
    in.editorKeyDown = false;
    PlayerMotorStep(Tuning(), s, in, world);
    EXPECT_TRUE(s.editor);
    EXPECT_FLOAT_EQ(s.move.z, 1.0f);
}

TEST(PlayerMotor, JumpSpeedNeverTakesTheRootOfANegative) {
    EXPECT_NEAR(JumpSpeed(2, -9.81f), std::sqrt(2 * 2 * 9.81f), 1e-4);
    // Upward gravity or a negative height makes the product under the root negative. Its root
    // would be NaN and spread into velocity and position, so the answer is 0, meaning no jump.
    EXPECT_EQ(JumpSpeed(2, 9.81f), 0.0f);
    EXPECT_EQ(JumpSpeed(-1, -9.81f), 0.0f);
    EXPECT_EQ(JumpSpeed(2, 0), 0.0f);
}

// Which device walks: the A key's switch for good, or (where movement keys take over, as in the
// desktop window) any held movement key, with the joystick driving again once the keys rest.
TEST(PlayerMotor, TheKeyboardOrTheJoystickWalks) {
    struct Case {
        const char* name;
        bool editorBefore, aDown, takeOver, keyHeld;
        gw::Vec2 keyboard;
        bool editorAfter;
        float walkedX;  // +1 the keyboard's way, -1 the joystick's, 0 standing
    };
    // The switch and the walking device are checked separately because they can differ: with keys
    // resting where keys take over, editor stays true while the joystick walks.
    const Case cases[] = {
        {"W alone does not switch on a phone", false, false, false, true, {1, 0}, false, -1},
        {"A switches on a phone", false, true, false, true, {1, 0}, true, 1},
        {"switched on a phone, the joystick is ignored",
         true,
         false,
         false,
         false,
         {0, 0},
         true,
         0},
        {"any key switches where keys take over", false, false, true, true, {1, 0}, true, 1},
        {"keys resting: the joystick walks", true, false, true, false, {0, 0}, true, -1},
        {"a released key's axis still settling drives",
         true,
         false,
         true,
         false,
         {0.4f, 0},
         true,
         1},
        {"no key yet: the joystick walks", false, false, true, false, {0, 0}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedWorld world;
        PlayerMotorState s;
        s.editor = c.editorBefore;
        // The joystick always pulls to -x and the keyboard, when used, to +x, so the sign of the
        // walk names the device.
        PlayerMotorInput in = Input({-1, 0});
        in.keyboard = c.keyboard;
        in.editorKeyDown = c.aDown;
        in.keysTakeOver = c.takeOver;
        in.movementKeyHeld = c.keyHeld;
        PlayerMotorStep(Tuning(), s, in, world);
        EXPECT_EQ(s.editor, c.editorAfter);
        ASSERT_FALSE(world.moves.empty());
        const float x = world.moves.front().x;
        // Reduced to a sign, since an axis still settling at 0.4 walks more slowly but counts as
        // the keyboard's just the same.
        EXPECT_EQ(x > 0 ? 1.0f : x < 0 ? -1.0f : 0.0f, c.walkedX);
    }
}
