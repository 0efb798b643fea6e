/*
 * Drives an engine by hand with one fixed time step, so the same seed and calls replay the same
 * frames. Time passes only through Frame, which the other stepping helpers call in loops; loading,
 * input changes and clicks take effect between frames.
 */
#include "testing/TestRuntime.h"

#include <cmath>

#include "engine/audio/AudioLog.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/services/Services.h"
#include "engine/services/offline/OfflineAnalytics.h"
#include "engine/ui/Button.h"

namespace gw {

// A zero or negative step falls back to 1/60 s, since the helpers divide by it.
TestRuntime::TestRuntime(float dt, std::uint64_t seed) : dt_(dt > 0 ? dt : 1.0f / 60.0f) {
    engine_.random().Seed(seed);
    engine_.ModuleOrCreate<AudioLog>();
}

void TestRuntime::Register(std::string name, int buildIndex, SceneBuilder builder) {
    engine_.scenes().Register(std::move(name), buildIndex, std::move(builder));
}

Scene& TestRuntime::Load(const std::string& name) {
    engine_.scenes().LoadNow(name);
    return *engine_.scenes().activeScene();
}

void TestRuntime::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

void TestRuntime::AdvanceSeconds(double seconds) {
    // Rounds because the float step is slightly off: 1.5 s at 1/60 gives just under 90, which
    // truncation would turn into 89 frames.
    Frames(static_cast<int>(std::lround(seconds / dt_)));
}

bool TestRuntime::RunUntil(const std::function<bool()>& cond, double limitSeconds) {
    const long limit = std::lround(limitSeconds / dt_);
    // Checks once more than it steps, so the last frame's result counts; a limit of 0 checks once
    // and runs no frame.
    for (long i = 0; i <= limit; ++i) {
        if (cond()) return true;
        if (i < limit) Frame();
    }
    return false;
}

void TestRuntime::TapKey(KeyCode key) {
    PressKey(key);
    Frame();
    ReleaseKey(key);
}

void TestRuntime::SetAxes(float h, float v) {
    engine_.input().SetAxisOverride("Horizontal", h);
    engine_.input().SetAxisOverride("Vertical", v);
}

void TestRuntime::ClearAxes() {
    engine_.input().SetAxisOverride("Horizontal", std::nullopt);
    engine_.input().SetAxisOverride("Vertical", std::nullopt);
}

GameObject* TestRuntime::Find(std::string_view pathOrName) const {
    if (pathOrName.find('/') != std::string_view::npos) return engine_.FindPath(pathOrName);
    // A name without a slash is tried as an object name first, then as a path.
    if (GameObject* g = engine_.Find(pathOrName)) return g;
    return engine_.FindPath(pathOrName);
}

bool TestRuntime::Click(std::string_view path) {
    GameObject* g = Find(path);
    if (!g || !g->activeInHierarchy()) {
        Log::Warning("click: '{}' is not an active object", path);
        return false;
    }
    Button* b = g->GetComponent<Button>();
    if (!b) {
        Log::Warning("click: '{}' is not a button", path);
        return false;
    }
    return b->Click();
}

int TestRuntime::PlayCount(std::string_view clip) {
    return engine_.ModuleOrCreate<AudioLog>().Count(clip);
}

int TestRuntime::EventCount(std::string_view name) {
    // Without services or offline analytics the count is 0, not an error.
    Services* s = engine_.GetModule<Services>();
    OfflineAnalytics* a = s ? s->offlineAnalytics() : nullptr;
    if (!a) return 0;
    int n = 0;
    for (const auto& e : a->events())
        if (e.name == name) ++n;
    return n;
}

}  // namespace gw
