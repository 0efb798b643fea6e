#pragma once
// Keyboard shortcuts for the HUD's buttons (assets/desktop.json): a key clicks the first of its
// named buttons that is on screen, interactable and not covered (a tap at its centre would reach
// it), exactly as a tap would, so the game cannot tell a shortcut from a touch. Escape, the back
// key, lists the close buttons of the popups first and the pause and continue buttons last: it
// closes the popup on top, else pauses or continues, and never reaches the pause button behind
// a popup. Losing the window's focus presses the game's own pause button
// the same way, only while one is on screen (that is, during play).

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/input/Input.h"

namespace gw {
class Engine;
class GameObject;
}  // namespace gw

namespace gw::desktop {

class Shortcuts {
  public:
    static Shortcuts Load(const std::string& path);
    static Shortcuts FromJson(const nlohmann::json& j);

    // Clicks the key's button; whether one took the click.
    bool Press(Engine& engine, KeyCode key) const;
    bool PauseForFocusLoss(Engine& engine) const;

    const std::map<KeyCode, std::vector<std::string>>& keys() const { return keys_; }

  private:
    static bool Reachable(Engine& engine, GameObject& button);
    static bool ClickFirst(Engine& engine, const std::vector<std::string>& names);
    std::map<KeyCode, std::vector<std::string>> keys_;
    std::vector<std::string> pause_;
};

}  // namespace gw::desktop
