#pragma once
// The developer console (backquote): one line of input, a scroll-back of answers, and a few
// commands that work through the engine's public state only: the key store, the time scale,
// scene loads and the renderer's debug switches.
//
//   help                      the commands
//   point N                   jump to save point N (0..10): writes the save keys, reloads "Playing"
//   give KEY [COUNT]          adds COUNT (default 1) to the integer key KEY (inventory counters)
//   set KEY VALUE             writes an integer, float or string key
//   get KEY                   reads a key
//   timescale X               sets the time scale (0..10)
//   triggers                  shows or hides the trigger volumes (also F3)
//   scene NAME                loads a scene by name
//   where                     the scene, the time scale and the player's place (also logged)
//   bugreport                 writes a bug report folder (as F12) and prints its path

#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace gw {
class Engine;
}

namespace gw::desktop {

class DevConsole {
  public:
    static constexpr size_t kMaxLines = 12;

    // `bugReport` writes a bug report and returns its folder (empty when that failed).
    explicit DevConsole(Engine& engine, std::function<void()> toggleTriggers = {},
                        std::function<std::string()> bugReport = {});

    bool open() const { return open_; }
    void Toggle() { open_ = !open_; }
    void SetOpen(bool o) { open_ = o; }

    // Line editing.
    void TypeText(std::string_view utf8) { line_ += utf8; }
    void Backspace();
    // Runs the line typed so far and clears it.
    void Submit();
    // Runs one command line; answers land in `lines()`.
    void Execute(std::string_view commandLine);

    const std::string& inputLine() const { return line_; }
    const std::deque<std::string>& lines() const { return lines_; }

  private:
    void Print(std::string text);

    Engine& engine_;
    std::function<void()> toggleTriggers_;
    std::function<std::string()> bugReport_;
    bool open_ = false;
    std::string line_;
    std::deque<std::string> lines_;
};

}  // namespace gw::desktop
