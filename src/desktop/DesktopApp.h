#pragma once
// The desktop game: an SDL2 window with an OpenGL 3.3 core context, the engine's frame driven
// by real time, the greybox world, the HUD and overlays on top, keyboard, mouse and touch fed
// to the engine's input, and the mixer playing the audio sources.
//
// The window holds no game state: each frame it reads the engine (transforms, shapes, UI model,
// audio sources, ads on screen) and feeds it input.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace gw {
class Game;
namespace play {
class OutsideAnswers;
}
}  // namespace gw

namespace gw::desktop {

struct DesktopOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::filesystem::path assetsDir;
    // Screenshot mode: a hidden window, a fixed frame time, one PNG written at `screenshotAt`
    // seconds of game time, then exit.
    std::optional<std::filesystem::path> screenshot;
    double screenshotAt = 0;
    // Renderer benchmark (with a screenshot): the screenshot's frame drawn this many times more,
    // each timed to the end of the GPU's work, the figures printed before the picture is written.
    int benchFrames = 0;
    // The debug view of trigger volumes (F3) from the start.
    bool showTriggers = false;
    // A scene to start in instead of the boot scene (developers, renderer tests).
    std::optional<std::string> startScene;
    // The game was started already (a playtest script or a replay ran first): go on from where
    // it is.
    bool gameStarted = false;
    // Recording the session (docs/replays.md): into this file (`--record`), else as the
    // settings say (every session into the data directory, or in memory for a bug report).
    // The game was made with `clockStart` and `answers` as its outside hooks.
    std::optional<std::filesystem::path> record;
    std::chrono::system_clock::time_point clockStart;
    std::shared_ptr<play::OutsideAnswers> answers;
};

class InputFeed;

class DesktopApp {
  public:
    DesktopApp(Game& game, DesktopOptions options);
    // Draws a game that `feed` has been feeding (a replay), with its overlay as it stands.
    DesktopApp(Game& game, DesktopOptions options, std::unique_ptr<InputFeed> feed);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Opens the window and the graphics context; false (logged) when there is no display or no
    // OpenGL 3.3.
    bool Open();
    // Plays until the window closes, recording the session; returns the process exit code.
    int Run();
    // Advances the game with a fixed frame time to the screenshot time, writes the PNG; returns
    // the process exit code (0 when the file was written).
    int RunScreenshot();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace gw::desktop
