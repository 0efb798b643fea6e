#pragma once
// Everything the desktop window gives the game goes through here: keys and gamepad buttons (with
// their HUD shortcuts), the pointer and touches, the sticks, the window's focus, the developer
// console, the device's network answer and the frames themselves, with the advertisement
// overlay that takes input while an ad is up. Each call is taken down by the session recorder
// when one is set, and a replay makes the very same calls from the recording, so the game cannot
// tell a replay from the session (docs/replays.md). The window itself only turns SDL's events
// into these calls.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "desktop/AdOverlay.h"
#include "desktop/DevConsole.h"
#include "desktop/Shortcuts.h"
#include "desktop/TouchTracker.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "headless/ReplayFile.h"

namespace gw {
class Game;
class Engine;
class Services;
namespace play {
class SessionRecorder;
}
}  // namespace gw

namespace gw::desktop {

class InputFeed {
  public:
    struct Options {
        Shortcuts shortcuts;
        // A screenshot run keeps the offline ads' own timing and ignores the window's focus.
        bool screenshot = false;
        // The renderer's trigger display (the console's `triggers`); none in a replay.
        std::function<void()> toggleTriggers;
        // Writes a bug report and returns its folder (the console's `bugreport`); none in a
        // replay, where the console says so.
        std::function<std::string()> bugReport;
    };

    InputFeed(Game& game, Options options);

    void SetRecorder(play::SessionRecorder* recorder) { recorder_ = recorder; }

    Game& game() { return game_; }
    Engine& engine();
    Services* services();
    DevConsole& console() { return console_; }
    const AdOverlay& ads() const { return ads_; }
    const Shortcuts& shortcuts() const { return options_.shortcuts; }
    Vec2 screen() const { return screen_; }

    // A key of the keyboard or a gamepad's button, pressed or let go: the overlay's Escape while
    // an ad is up, else the game's key and its HUD shortcut.
    void Key(KeyCode key, bool down);
    // A pulled-out gamepad lets go of its sticks and of the keys its buttons stand for.
    void GamepadGone(const std::vector<KeyCode>& keys);
    void Console(play::ConsoleAction action);
    void ConsoleText(std::string_view utf8);
    void MouseMove(Vec2 p);
    // `button` 0 left, 1 right, 2 middle, 3 any other (moves the pointer only).
    void MouseButton(int button, bool down, Vec2 p);
    void Touch(play::TouchChange change, std::int64_t finger, Vec2 p);
    void Focus(bool gained);
    // The drawable size and the gamepad's sticks for the coming frame (taken down when changed).
    void SetScreen(Vec2 size);
    void SetSticks(Vec2 move, Vec2 look);
    void SetReachability(NetworkReachability reachability);

    // One recorded frame of the session: `micros` of real time.
    void Frame(std::uint32_t micros);
    // One frame of `dt` seconds that no recording takes down (screenshot runs).
    void Step(float dt);

    // Makes the call that `record` took down (a replay). Checkpoints, the end and the outside
    // answers are the replay's own business and are skipped here.
    void Apply(const play::ReplayRecord& record);

  private:
    void Record(const play::ReplayRecord& record);
    void FollowAds(float realDt);

    Game& game_;
    Options options_;
    DevConsole console_;
    TouchTracker touches_;
    AdOverlay ads_;
    bool adsConfigured_ = false;
    Vec2 screen_{1280, 720};
    bool screenKnown_ = false;
    Vec2 move_{0, 0}, look_{0, 0};
    bool sticksKnown_ = false;
    play::SessionRecorder* recorder_ = nullptr;
};

}  // namespace gw::desktop
