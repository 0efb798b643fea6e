#pragma once
// A loaded empty scene with pointer routing, and builders for canvases and elements, shared by
// the UI tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace gw::test {

class UiWorld {
  public:
    explicit UiWorld(Vec2 screen = {1280, 720}) : events(engine.ModuleOrCreate<EventSystem>()) {
        engine.input().SetScreenSize(screen);
        engine.scenes().Register("UI", 0, [](Scene&) {});
        engine.scenes().LoadNow("UI");
        scene = engine.scenes().activeScene();
    }

    // A root canvas with a scaler at the reference resolution, matching `match`.
    GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0, float match = 0) {
        GameObject& go = scene->CreateObject(name);
        go.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
        go.AddComponent<CanvasScaler>().SetMatchWidthOrHeight(match);
        return go;
    }

    // An image pinned by its bottom-left corner at `pos` (canvas units from the parent's
    // bottom-left corner), `size` units large.
    GameObject& MakeImage(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
        GameObject& go = scene->CreateObject(name, &parent.transform());
        go.AddComponent<Image>();
        RectTransform& rt = *go.GetComponent<RectTransform>();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(pos);
        return go;
    }

    void Frame() { engine.Tick(1.0f / 60.0f); }

    // Touch injection: one call per frame and finger.
    void SetTouch(int id, Vec2 pos, TouchPhase phase) {
        std::vector<Touch> touches = engine.input().touches();
        std::erase_if(touches, [&](const Touch& t) { return t.fingerId == id; });
        touches.push_back(Touch{id, pos, {0, 0}, phase});
        engine.input().SetTouches(std::move(touches));
    }
    void TouchFrame(int id, Vec2 pos, TouchPhase phase) {
        SetTouch(id, pos, phase);
        Frame();
    }
    void MouseFrame(Vec2 pos, bool held) {
        engine.input().SetMousePosition(pos);
        engine.input().SetMouseButton(0, held);
        Frame();
    }

    Engine engine;
    EventSystem& events;
    Scene* scene = nullptr;
};

inline void ExpectRectNear(const Rect& got, const Rect& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.width, want.width, tol);
    EXPECT_NEAR(got.height, want.height, tol);
}

}  // namespace gw::test
