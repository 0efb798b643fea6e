/*
 * Plays fingers, a mouse and gamepad sticks through engine frames and checks what two on-screen
 * controls report. The joystick gives a direction measured from where the finger went down, which
 * holds while the finger stays there; the drag field gives the movement of one frame, which is
 * zero again once the finger rests. The joystick's screen has two pixels per canvas unit, so
 * mixing up the two would show in the numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragField.h"
#include "engine/ui/FloatingJoystick.h"

using namespace gw;
using gw::test::UiWorld;

namespace {

// The left half of a 2560 x 1440 screen (canvas scale 2) is the joystick's area; its pad measures
// 100 x 100 units (200 px), so one pad radius is 100 px.
struct JoyWorld : UiWorld {
    JoyWorld() : UiWorld({2560, 1440}) {
        GameObject& c = MakeCanvas("C");
        GameObject& area = MakeImage(c, "Joystick", {0, 0}, {0, 0});
        // Zero size with anchors from (0, 0) to (0.5, 1) stretches the area over the left half of
        // the screen, x 0 to 1280.
        area.GetComponent<RectTransform>()->SetAnchors({0, 0}, {0.5f, 1});
        // Invisible, but still hit by pointers, since transparency does not stop an image from
        // catching them.
        area.GetComponent<Image>()->SetAlpha(0);
        GameObject& pad = MakeImage(area, "Background", {0, 0}, {100, 100});
        // With the pivot in the middle, the pad's screen position is its centre and can be
        // compared with the touch point.
        pad.GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
        GameObject& knob = MakeImage(pad, "Handle", {0, 0}, {40, 40});
        RectTransform& k = *knob.GetComponent<RectTransform>();
        // Anchored to the pad's centre, the handle's anchored position is its offset from rest,
        // and (0, 0) means centred.
        k.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        k.SetPivot({0.5f, 0.5f});
        k.SetAnchoredPosition({0, 0});
        joy = &area.AddComponent<FloatingJoystick>();
        joy->SetBackground(pad.GetComponent<RectTransform>());
        joy->SetHandle(&k);
        background = &pad;
        handle = &k;
        Frame();
    }
    FloatingJoystick* joy = nullptr;
    GameObject* background = nullptr;
    RectTransform* handle = nullptr;
};

TEST(FloatingJoystick, AppearsWhereTouchedAndHidesOnRelease) {
    JoyWorld w;
    EXPECT_FALSE(w.background->activeSelf());
    w.TouchFrame(0, {600, 400}, TouchPhase::Began);
    EXPECT_TRUE(w.background->activeSelf());
    EXPECT_EQ(w.background->GetComponent<RectTransform>()->ScreenPosition(), Vec2(600, 400));
    EXPECT_EQ(w.joy->Direction(), Vec2(0, 0));
    EXPECT_TRUE(w.joy->touched());

    w.TouchFrame(0, {650, 400}, TouchPhase::Moved);  // half a radius right
    // 50 px of the 100 px radius gives 0.5, and the handle moves 50 px / 2 = 25 canvas units.
    EXPECT_NEAR(w.joy->Horizontal(), 0.5f, 1e-5f);
    EXPECT_NEAR(w.joy->Vertical(), 0, 1e-5f);
    EXPECT_NEAR(w.handle->anchoredPosition().x, 25, 1e-3f);  // units: half of 50

    w.TouchFrame(0, {600, 400}, TouchPhase::Ended);
    EXPECT_FALSE(w.background->activeSelf());
    EXPECT_EQ(w.joy->Direction(), Vec2(0, 0));
    EXPECT_EQ(w.handle->anchoredPosition(), Vec2(0, 0));

    // Outside its area it is not touched at all.
    w.TouchFrame(1, {2000, 400}, TouchPhase::Began);
    // x 2000 is right of the area's edge at 1280.
    EXPECT_FALSE(w.background->activeSelf());
    EXPECT_FALSE(w.joy->touched());
}

TEST(FloatingJoystick, UntouchedItPassesAGamepadsMoveStickOn) {
    JoyWorld w;
    w.engine.input().SetSticks({0.5f, -0.25f}, {1, 0});
    // No frame has run since the sticks were set: the direction is taken from the input when asked
    // for.
    EXPECT_EQ(w.joy->Direction(), Vec2(0.5f, -0.25f));
    w.engine.input().SetSticks({1, 1}, {0, 0});  // a square stick's corner: the pad's rim
    // (1, 1) is about 1.41 long and is shortened to 1, so a diagonal is no faster than a straight
    // push.
    EXPECT_NEAR(glm::length(w.joy->Direction()), 1.0f, 1e-5f);
    w.joy->SetAxisOptions(FloatingJoystick::AxisOptions::Horizontal);
    EXPECT_EQ(w.joy->Vertical(), 0.0f);
    w.joy->SetAxisOptions(FloatingJoystick::AxisOptions::Both);
    // A finger on the pad has it, whatever the stick says.
    w.TouchFrame(0, {600, 400}, TouchPhase::Began);
    w.TouchFrame(0, {650, 400}, TouchPhase::Moved);
    // The stick still says (1, 1), yet none of it is mixed into the finger's value.
    EXPECT_NEAR(w.joy->Horizontal(), 0.5f, 1e-5f);
    EXPECT_NEAR(w.joy->Vertical(), 0, 1e-5f);
    w.engine.input().ReleaseAll();
    EXPECT_EQ(w.engine.input().moveStick(), Vec2(0, 0));
}

TEST(FloatingJoystick, ValuesClampToTheUnitCircleAndRespectTheDeadZone) {
    struct Case {
        Vec2 offset;  // pixels from where the finger went down
        float deadZone;
        Vec2 want;
    };
    // Each part of a unit vector on the diagonal, about 0.707.
    const float d = std::sqrt(0.5f);
    // (500, 500) must become (d, d) and not (1, 1), so the length is clamped rather than each
    // axis. With a dead zone of 0.2, 10 px is 0.1 and reads as zero, while 30 px keeps its full
    // 0.3 and is not rescaled from the zone's edge.
    const Case cases[] = {
        {{30, -40}, 0, {0.3f, -0.4f}}, {{500, 500}, 0, {d, d}}, {{-1000, 0}, 0, {-1, 0}},
        {{0, 250}, 0, {0, 1}},         {{10, 0}, 0.2f, {0, 0}}, {{30, 0}, 0.2f, {0.3f, 0}},
    };
    for (const auto& c : cases) {
        // A new world for each case, so no finger or dead zone is left from the one before.
        JoyWorld w;
        w.joy->SetDeadZone(c.deadZone);
        w.TouchFrame(0, {600, 400}, TouchPhase::Began);
        w.TouchFrame(0, Vec2{600, 400} + c.offset, TouchPhase::Moved);
        EXPECT_NEAR(w.joy->Horizontal(), c.want.x, 1e-5f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(w.joy->Vertical(), c.want.y, 1e-5f) << c.offset.x << "," << c.offset.y;
        EXPECT_LE(glm::length(w.joy->Direction()), 1 + 1e-5f);
    }
}

TEST(FloatingJoystick, ResetInputWhileHeldAndOtherFingers) {
    JoyWorld w;
    w.TouchFrame(0, {600, 400}, TouchPhase::Began);
    w.TouchFrame(0, {700, 400}, TouchPhase::Moved);
    EXPECT_NEAR(w.joy->Horizontal(), 1, 1e-5f);
    // Centres the value and the handle although the finger is still 100 px out; the press itself
    // goes on.
    w.joy->ResetInput();
    EXPECT_EQ(w.joy->Direction(), Vec2(0, 0));
    EXPECT_EQ(w.handle->anchoredPosition(), Vec2(0, 0));

    // A second finger on the area neither moves the pad nor steers.
    w.SetTouch(0, {700, 400}, TouchPhase::Stationary);
    w.TouchFrame(1, {200, 200}, TouchPhase::Began);
    EXPECT_EQ(w.background->GetComponent<RectTransform>()->ScreenPosition(), Vec2(600, 400));
    w.SetTouch(0, {700, 400}, TouchPhase::Stationary);
    w.TouchFrame(1, {250, 200}, TouchPhase::Ended);
    // Lifting finger 1 must not hide the pad, which belongs to finger 0.
    EXPECT_TRUE(w.background->activeSelf());
    EXPECT_EQ(w.joy->Direction(), Vec2(0, 0));

    // The first finger steers again as soon as it moves.
    w.TouchFrame(0, {600, 450}, TouchPhase::Moved);
    // Measured from the first touch at (600, 400), 50 px gives 0.5: the reset did not move the
    // origin.
    EXPECT_NEAR(w.joy->Vertical(), 0.5f, 1e-5f);

    // Switched off while held: input gone, pad hidden.
    w.joy->SetEnabled(false);
    EXPECT_EQ(w.joy->Direction(), Vec2(0, 0));
    EXPECT_FALSE(w.background->activeSelf());
}

TEST(FloatingJoystick, AxisOptionsKeepOneAxis) {
    JoyWorld w;
    w.joy->SetAxisOptions(FloatingJoystick::AxisOptions::Horizontal);
    w.TouchFrame(0, {600, 400}, TouchPhase::Began);
    w.TouchFrame(0, {640, 480}, TouchPhase::Moved);
    // 40 px gives 0.4, and the 80 px on the other axis are dropped.
    EXPECT_NEAR(w.joy->Horizontal(), 0.4f, 1e-5f);
    EXPECT_EQ(w.joy->Vertical(), 0);
}

// The field covers the right half of the screen, x 640 to 1280. The button lies inside it and is
// made later, so it is on top and takes the touches at x 1180 to 1260, y 20 to 100.
struct FieldWorld : UiWorld {
    FieldWorld() {
        GameObject& c = MakeCanvas("C");
        GameObject& area = MakeImage(c, "TouchField", {640, 0}, {640, 720});
        area.GetComponent<Image>()->SetAlpha(0);
        field = &area.AddComponent<DragField>();
        button = &MakeImage(c, "Jump", {1180, 20}, {80, 80});
        button->AddComponent<Button>();
        Frame();
    }
    DragField* field = nullptr;
    GameObject* button = nullptr;
};

TEST(DragField, ReportsEachFramesMovementWhileHeld) {
    FieldWorld w;
    w.TouchFrame(3, {800, 300}, TouchPhase::Began);
    EXPECT_TRUE(w.field->pressed());
    EXPECT_EQ(w.field->pointerId(), 3);
    EXPECT_EQ(w.field->delta(), Vec2(0, 0));

    w.TouchFrame(3, {803, 296}, TouchPhase::Moved);  // from the first pixel
    // Only 5 px in all, less than the 10 px an ordinary drag needs to begin, and still reported in
    // full.
    EXPECT_EQ(w.field->delta(), Vec2(3, -4));
    w.TouchFrame(3, {903, 296}, TouchPhase::Moved);
    EXPECT_EQ(w.field->delta(), Vec2(100, 0));
    w.TouchFrame(3, {903, 296}, TouchPhase::Stationary);
    EXPECT_EQ(w.field->delta(), Vec2(0, 0));
    EXPECT_TRUE(w.field->pressed());

    // Dragging on past the field's edge keeps reporting.
    w.TouchFrame(3, {100, 296}, TouchPhase::Moved);
    // From x 903 to 100, which is outside the field: the press keeps the finger, wherever it goes.
    EXPECT_EQ(w.field->delta(), Vec2(-803, 0));

    w.TouchFrame(3, {100, 296}, TouchPhase::Ended);
    EXPECT_FALSE(w.field->pressed());
    // The last movement must not linger after the release, or a reader would go on turning.
    EXPECT_EQ(w.field->delta(), Vec2(0, 0));
}

TEST(DragField, ButtonsOnTopAndOtherFingersDoNotDrag) {
    FieldWorld w;
    w.TouchFrame(0, {1200, 40}, TouchPhase::Began);  // on the button
    EXPECT_FALSE(w.field->pressed());
    w.TouchFrame(0, {1200, 40}, TouchPhase::Ended);

    w.MouseFrame({800, 300}, true);
    // The mouse drives the field too, as pointer -1.
    EXPECT_EQ(w.field->pointerId(), -1);
    w.MouseFrame({810, 300}, true);
    EXPECT_EQ(w.field->delta(), Vec2(10, 0));
    w.MouseFrame({810, 300}, false);
    EXPECT_FALSE(w.field->pressed());

    w.TouchFrame(0, {800, 300}, TouchPhase::Began);
    w.SetTouch(0, {800, 300}, TouchPhase::Stationary);
    w.TouchFrame(1, {900, 300}, TouchPhase::Began);
    w.SetTouch(0, {800, 300}, TouchPhase::Stationary);
    w.TouchFrame(1, {950, 300}, TouchPhase::Moved);
    // The field stays with the finger that pressed it first; the 50 px moved by finger 1 do not
    // show up in its delta.
    EXPECT_EQ(w.field->pointerId(), 0);
    EXPECT_EQ(w.field->delta(), Vec2(0, 0));
}

}  // namespace

namespace {

// Samples the field during Update, as the camera controls do.
class FieldReader : public Component {
    GW_COMPONENT(FieldReader, Component);

  public:
    explicit FieldReader(DragField* f) : field_(f) {}
    // Copies the values at the moment Update runs, so the test can tell afterwards what a script
    // saw in that frame.
    void Update() override {
        pressed = field_->pressed();
        delta = field_->delta();
    }
    bool pressed = false;
    Vec2 delta{0, 0};

  private:
    DragField* field_;
};

// If pointers were handled after Update, the reader would still see the previous frame's state and
// each check would fail.
TEST(DragField, UpdateSeesTheFramesInput) {
    FieldWorld w;
    FieldReader& r = w.scene->CreateObject("Reader").AddComponent<FieldReader>(w.field);
    w.Frame();
    w.TouchFrame(0, {800, 300}, TouchPhase::Began);
    EXPECT_TRUE(r.pressed);
    w.TouchFrame(0, {820, 300}, TouchPhase::Moved);
    EXPECT_EQ(r.delta, Vec2(20, 0));
    w.TouchFrame(0, {820, 300}, TouchPhase::Ended);
    EXPECT_FALSE(r.pressed);
}

}  // namespace

namespace {

TEST(FloatingJoystick, PadHiddenByAScriptWhileHeldStillCentresTheInput) {
    JoyWorld w;
    w.TouchFrame(0, {600, 400}, TouchPhase::Began);
    w.joy->ResetInput();
    // Only the pad is switched off; the area with the joystick stays active and keeps its finger.
    w.background->SetActive(false);  // the game stops the character and hides the pad
    w.TouchFrame(0, {620, 400}, TouchPhase::Moved);
    // 20 px of 100 gives 0.2, so steering does not depend on the pad being visible.
    EXPECT_NEAR(w.joy->Horizontal(), 0.2f, 1e-5f);
    w.TouchFrame(0, {620, 400}, TouchPhase::Ended);
    EXPECT_EQ(w.joy->Direction(), Vec2(0, 0));
    // The next press shows it again where the finger lands.
    w.TouchFrame(1, {300, 300}, TouchPhase::Began);
    EXPECT_TRUE(w.background->activeSelf());
    EXPECT_EQ(w.background->GetComponent<RectTransform>()->ScreenPosition(), Vec2(300, 300));
}

}  // namespace
