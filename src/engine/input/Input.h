#pragma once
// Keyboard, mouse and touch state for the current frame. The desktop backend and the headless
// runner feed it; the game reads it. Everything is injectable.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"

namespace gw {

enum class KeyCode {
    None,
    Space,
    Escape,
    Return,
    Backspace,
    Tab,
    LeftShift,
    LeftControl,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F11,
    Count
};

// Parses "Space", "A", "Escape", "UpArrow"/"Up", "1"... (case-insensitive for letters).
std::optional<KeyCode> ParseKeyCode(std::string_view name);
const char* KeyName(KeyCode key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};  // screen pixels, origin bottom left
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

// The engine's input module (Engine::input()); front ends and tests may also keep one of their own.
class Input : public EngineModule {
  public:
    void FrameBegin(float unscaledDt) override { BeginFrame(unscaledDt); }
    void FrameEnd() override { EndFrame(); }

    // Queries (the game's side).
    bool GetKey(KeyCode k) const { return held_[Index(k)]; }
    bool GetKeyDown(KeyCode k) const { return down_[Index(k)]; }
    bool GetKeyUp(KeyCode k) const { return up_[Index(k)]; }
    // "Horizontal" and "Vertical": arrows and WASD, smoothed towards the pressed direction as
    // a gamepad-like axis (3 units/s each way, snapping through 0); an injected value overrides.
    float GetAxis(std::string_view axis) const;
    float GetAxisRaw(std::string_view axis) const;
    Vec2 mousePosition() const { return mouse_; }
    bool GetMouseButton(int b) const { return b >= 0 && b < 3 && mouseHeld_[b]; }
    bool GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseDown_[b]; }
    bool GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseUp_[b]; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const std::vector<Touch>& touches() const { return touches_; }
    Vec2 screenSize() const { return screen_; }
    // Whether an arrow or W A S D is held (the keys behind the two axes).
    bool AnyMovementKeyHeld() const;
    // Set by a front end whose keyboard is the player's own controller (the desktop window):
    // the first movement key takes the character or the drone over to the keyboard, and the
    // on-screen joystick drives whenever the keyboard's axes rest. Off, only the A key (the
    // character) and the Z key (the drone) switch, for good, as on a phone with a keyboard.
    bool movementKeysTakeOver() const { return movementKeysTakeOver_; }
    // A gamepad's sticks, each axis in -1..1 with the dead zone already taken out (the front
    // end's work): the move stick steers as the on-screen joystick does while no finger holds
    // that, and the look stick turns the view as a drag does.
    Vec2 moveStick() const { return moveStick_; }
    Vec2 lookStick() const { return lookStick_; }
    void SetSticks(Vec2 move, Vec2 look);
    void SetMovementKeysTakeOver(bool on) { movementKeysTakeOver_ = on; }

    // Injection (backend, runner, tests). Changes made between frames show in the next frame.
    void SetKey(KeyCode k, bool held);
    void SetAxisOverride(std::string_view axis, std::optional<float> value);
    void SetMousePosition(Vec2 p) { mouse_ = p; }
    void SetMouseButton(int b, bool held);
    void SetTouches(std::vector<Touch> t) { touches_ = std::move(t); }
    void SetScreenSize(Vec2 s) { screen_ = s; }
    void ReleaseAll();

    // Engine side: called at the end of each frame to clear the per-frame edges, and at its
    // start to advance the smoothed axes.
    void BeginFrame(float unscaledDeltaTime);
    void EndFrame();

  private:
    static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
    float RawDirection(int axis) const;
    static int AxisIndex(std::string_view axis);

    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> up_{};
    std::array<bool, 3> mouseHeld_{};
    std::array<bool, 3> mouseDown_{};
    std::array<bool, 3> mouseUp_{};
    std::array<float, 2> smoothed_{};
    std::array<std::optional<float>, 2> override_{};
    Vec2 mouse_{0, 0};
    Vec2 screen_{1280, 720};
    std::vector<Touch> touches_;
    bool movementKeysTakeOver_ = false;
    Vec2 moveStick_{0, 0};
    Vec2 lookStick_{0, 0};
};

}  // namespace gw
