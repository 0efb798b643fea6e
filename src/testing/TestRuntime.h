#pragma once
// A headless world for tests: an engine with an in-memory key store, a fixed frame time and a
// seed, plus the helpers a test needs to play it — load a scene, advance frames or seconds,
// inject input, click a button by object path, find objects, read what was played and sent.
//
//   gw::TestRuntime rt;
//   rt.Register("S", 0, [](gw::Scene& s) { ... });
//   rt.Load("S");
//   rt.AdvanceSeconds(1.5);
//   EXPECT_TRUE(rt.Click("Canvas/Panel/StartGame"));
//   EXPECT_EQ(rt.PlayCount("Click"), 1);

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace gw {

class TestRuntime {
  public:
    explicit TestRuntime(float dt = 1.0f / 60.0f, std::uint64_t seed = 1);

    Engine& engine() { return engine_; }
    float dt() const { return dt_; }

    void Register(std::string name, int buildIndex, SceneBuilder builder);
    // Loads a scene now (outside a frame) and returns it.
    Scene& Load(const std::string& name);

    void Frame() { engine_.Tick(dt_); }
    void Frames(int n);
    // Runs round(seconds / dt) frames of real time.
    void AdvanceSeconds(double seconds);
    // Runs frames until `cond` holds (checked before each frame); false after `limitSeconds`.
    bool RunUntil(const std::function<bool()>& cond, double limitSeconds = 60);

    // Input between frames.
    void PressKey(KeyCode key) { engine_.input().SetKey(key, true); }
    void ReleaseKey(KeyCode key) { engine_.input().SetKey(key, false); }
    // Presses for one frame, then releases.
    void TapKey(KeyCode key);
    void SetAxes(float h, float v);
    void ClearAxes();

    // Objects by path ("Root/Child") or by name; null when absent.
    GameObject* Find(std::string_view pathOrName) const;
    template <class T>
    T* FindComponent() const {
        return engine_.FindObjectOfType<T>();
    }
    // Runs a button's click callbacks at once, as a press would. False (logged) when the object
    // is missing, inactive or not a button.
    bool Click(std::string_view path);

    // Plays of a clip asked for so far (also while muted).
    int PlayCount(std::string_view clip);
    // Analytics events of that name sent so far through the offline analytics.
    int EventCount(std::string_view name);

  private:
    Engine engine_;
    float dt_;
};

}  // namespace gw
