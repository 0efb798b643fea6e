// Drag-to-look: the touch field's pointer rules, the sensitivity setting and the pitch limits.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyStore.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"
#include "player/FixedTouchField.h"
#include "player/SetCamControl.h"
#include "testing/TestRuntime.h"

namespace {

struct LookRig {
    gw::TestRuntime rt;
    FixedTouchField* field = nullptr;
    SetCamControl* look = nullptr;
    gw::Transform* pivot = nullptr;

    explicit LookRig(std::optional<float> storedSensitivity = std::nullopt,
                     float frameTime = 1.0f / 60.0f)
        : rt(frameTime) {
        if (storedSensitivity) rt.engine().prefs().SetFloat("Sensitivity", *storedSensitivity);
        rt.Register("S", 0, [this](gw::Scene& s) {
            field = &s.CreateObject("touchField").AddComponent<FixedTouchField>();
            gw::GameObject& p = s.CreateObject("Camera");
            pivot = &p.transform();
            look = &p.AddComponent<SetCamControl>();
            look->camTarget = pivot;
            look->touchField = field;
            look->maxCamAngle = 70;
        });
        rt.Load("S");
        rt.Frame();
    }

    // The mouse presses the field at `at`.
    void Press(gw::Vec2 at) {
        rt.engine().input().SetMousePosition(at);
        gw::PointerEventData e;
        e.pointerId = gw::PointerEventData::kMousePointerId;
        e.position = at;
        field->OnPointerDown(e);
    }
    // One frame with the mouse moved by `d` pixels.
    void DragFrame(gw::Vec2 d) {
        gw::Input& in = rt.engine().input();
        in.SetMousePosition(in.mousePosition() + d);
        rt.Frame();
    }
};

}  // namespace

TEST(SetCamControl, SensitivityComesFromTheStoredSetting) {
    struct Case {
        std::optional<float> stored;
        float expected;
    };
    const Case cases[] = {
        {std::nullopt, 7.0f},  // the setting's default, not the component's 30
        {8.5f, 8.5f},
        {20.0f, 9.0f},  // out of the menu's range: brought into it
        {1.0f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? *c.stored : -1.0f);
        LookRig rig(c.stored);
        EXPECT_FLOAT_EQ(rig.look->sensitivityCam, c.expected);
    }
}

TEST(SetCamControl, DragTurnsThePivotAndClampsThePitch) {
    LookRig rig;
    const float k = SetCamControl::kReferenceStep * rig.look->sensitivityCam;
    rig.Press({900, 300});
    rig.DragFrame({10, 0});
    EXPECT_NEAR(rig.look->tempCamTarget.y, 10 * k, 1e-4);
    EXPECT_NEAR(rig.pivot->eulerAngles().y, 10 * k, 1e-3);

    // Dragging up looks up (negative pitch), down to the lowest pitch.
    for (int i = 0; i < 100; ++i) rig.DragFrame({0, 50});
    EXPECT_FLOAT_EQ(rig.look->tempCamTarget.x, rig.look->minCamAngle);
    // Dragging down looks down, up to the highest pitch, and the clamp is kept: one frame back
    // up moves off the limit at once.
    for (int i = 0; i < 200; ++i) rig.DragFrame({0, -50});
    EXPECT_FLOAT_EQ(rig.look->tempCamTarget.x, rig.look->maxCamAngle);
    rig.DragFrame({0, 10});
    EXPECT_NEAR(rig.look->tempCamTarget.x, rig.look->maxCamAngle - 10 * k, 1e-3);
    EXPECT_NEAR(rig.pivot->eulerAngles().x, rig.look->maxCamAngle - 10 * k, 1e-2);

    // Yaw is not wrapped.
    for (int i = 0; i < 100; ++i) rig.DragFrame({200, 0});
    EXPECT_GT(rig.look->tempCamTarget.y, 360.0f);
}

TEST(SetCamControl, SameDragTurnsTheSameAtEveryFrameRate) {
    // One hand movement: 600 pixels right and 120 down over half a second, in even steps of
    // each frame's share. It turns as far as a 60 Hz frame always made it turn.
    const gw::Vec2 kMove{600, -120};
    constexpr float kSeconds = 0.5f;
    const float frameTimes[] = {1.0f / 30, 1.0f / 60, 1.0f / 120};
    for (const float frameTime : frameTimes) {
        SCOPED_TRACE(1 / frameTime);
        LookRig rig(std::nullopt, frameTime);
        const int frames = static_cast<int>(std::lround(kSeconds / frameTime));
        rig.Press({900, 300});
        for (int i = 0; i < frames; ++i) rig.DragFrame(kMove / static_cast<float>(frames));
        const float k = rig.look->sensitivityCam / 60;
        EXPECT_NEAR(rig.look->tempCamTarget.y, kMove.x * k, 1e-2);
        EXPECT_NEAR(rig.look->tempCamTarget.x, -kMove.y * k, 1e-2);
    }
}

TEST(SetCamControl, AFrozenGameDoesNotTurn) {
    LookRig rig;
    rig.rt.engine().time().timeScale = 0;
    rig.Press({900, 300});
    rig.DragFrame({50, 20});
    EXPECT_EQ(rig.look->tempCamTarget, (gw::Vec2{0, 0}));
}

TEST(SetCamControl, DraggingWhileSuspendedIsLost) {
    LookRig rig;
    rig.look->tempCamTarget = {10, 20};
    rig.rt.Frame();
    rig.look->moveCamPath = true;
    rig.Press({900, 300});
    rig.DragFrame({40, 40});
    EXPECT_EQ(rig.field->TouchDist, (gw::Vec2{40, 40})) << "the field still measures";
    EXPECT_EQ(rig.look->tempCamTarget, (gw::Vec2{10, 20}));
    rig.look->moveCamPath = false;
    rig.DragFrame({0, 0});
    EXPECT_EQ(rig.look->tempCamTarget, (gw::Vec2{10, 20}));
}

TEST(FixedTouchField, ReadsTheTouchAtItsPointerIdElseTheMouse) {
    LookRig rig;
    gw::Input& in = rig.rt.engine().input();
    in.SetMousePosition({100, 100});
    auto touch = [](int id, gw::Vec2 p) {
        gw::Touch t;
        t.fingerId = id;
        t.position = p;
        t.phase = gw::TouchPhase::Moved;
        return t;
    };
    // A second finger presses the field while the first one is down elsewhere.
    in.SetTouches({touch(0, {200, 200}), touch(1, {900, 400})});
    gw::PointerEventData e;
    e.pointerId = 1;
    e.position = {900, 400};
    rig.field->OnPointerDown(e);
    in.SetTouches({touch(0, {200, 200}), touch(1, {910, 405})});
    rig.rt.Frame();
    EXPECT_EQ(rig.field->TouchDist, (gw::Vec2{10, 5}));
    // The first finger lifts: the list holds one touch, and the field falls back to the mouse.
    in.SetTouches({touch(1, {915, 405})});
    rig.rt.Frame();
    EXPECT_EQ(rig.field->TouchDist, (gw::Vec2{100 - 910, 100 - 405}));
    EXPECT_EQ(rig.field->PointerOld, (gw::Vec2{100, 100}));

    rig.field->OnPointerUp(e);
    rig.rt.Frame();
    EXPECT_EQ(rig.field->TouchDist, (gw::Vec2{0, 0}));
    EXPECT_FALSE(rig.field->Pressed);
}

TEST(FixedTouchField, AGamepadsLookStickDragsInRealTimeUnlessFrozen) {
    LookRig rig;
    gw::Engine& e = rig.rt.engine();
    e.input().SetSticks({0, 0}, {1, -0.5f});
    rig.rt.Frame();
    const float dt = e.time().unscaledDeltaTime;
    EXPECT_NEAR(rig.field->TouchDist.x, FixedTouchField::kLookStickPixelsPerSecond * dt, 1e-3f);
    EXPECT_NEAR(rig.field->TouchDist.y, -0.5f * FixedTouchField::kLookStickPixelsPerSecond * dt,
                1e-3f);
    e.time().timeScale = 2;  // a speed boost turns no faster
    rig.rt.Frame();
    EXPECT_NEAR(rig.field->TouchDist.x, FixedTouchField::kLookStickPixelsPerSecond * dt, 1e-3f);
    e.time().timeScale = 0;  // paused: the view stays
    rig.rt.Frame();
    EXPECT_EQ(rig.field->TouchDist, (gw::Vec2{0, 0}));
}
