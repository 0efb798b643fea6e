/*
 * Turns key presses and loss of focus into clicks on named on-screen buttons, as set by a JSON
 * file. Load reads and parses the file, and FromJson fills one name list per key plus one for
 * focus loss. Press and PauseForFocusLoss hand their list to ClickFirst, which tries the names in
 * order until a button takes the click. An unreadable or malformed file leaves the lists empty, so
 * nothing is clicked.
 */
#include "desktop/Shortcuts.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/DataFile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace gw::desktop {
namespace {

// Order is kept because it sets the priority of the clicks: ["Close", 3, "Pause"] gives Close,
// then Pause. A bare string gives an empty list.
std::vector<std::string> Names(const nlohmann::json& j) {
    std::vector<std::string> out;
    if (!j.is_array()) return out;
    for (const auto& n : j)
        if (n.is_string()) out.push_back(n.get<std::string>());
    return out;
}

}  // namespace

Shortcuts Shortcuts::FromJson(const nlohmann::json& j) {
    Shortcuts s;
    if (!j.is_object()) return s;
    if (const auto it = j.find("shortcuts"); it != j.end() && it->is_object()) {
        for (const auto& [key, names] : it->items()) {
            const auto code = ParseKeyCode(key);
            if (!code) {
                Log::Warning("Shortcut for unknown key {} skipped", key);
                continue;
            }
            // Assigns rather than appends, so if two entries parse to the same code, the later
            // list replaces the earlier.
            s.keys_[*code] = Names(names);
        }
    }
    if (const auto it = j.find("pauseOnFocusLoss"); it != j.end()) s.pause_ = Names(*it);
    return s;
}

Shortcuts Shortcuts::Load(const std::string& path) {
    const FileText read = ReadWholeFile(path);
    if (!read.ok()) {
        Log::Warning("Keyboard shortcuts {} cannot be read ({}): no shortcuts", path, read.problem);
        return {};
    }
    // The false turns parse exceptions off; bad syntax comes back as a discarded value instead.
    const nlohmann::json j = nlohmann::json::parse(read.text, nullptr, false);
    if (j.is_discarded()) {
        Log::Warning("Keyboard shortcuts {} are not valid JSON: no shortcuts", path);
        return {};
    }
    return FromJson(j);
}

bool Shortcuts::Reachable(Engine& engine, GameObject& button) {
    const EventSystem* events = engine.GetModule<EventSystem>();
    RectTransform* rect = button.GetComponent<RectTransform>();
    // Without pointer routing or a place on a canvas nothing can lie over the button.
    if (!events || !rect) return true;
    // Only the centre is tested, so a button covered just at its edges still counts as reachable.
    const GameObject* hit = events->ElementAt(rect->ScreenRect().center());
    return hit && hit->transform().IsChildOf(button.transform());
}

bool Shortcuts::ClickFirst(Engine& engine, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // Find sees active objects only: a hidden button is not on screen. A button under a
        // popup or a screen is on screen but out of a finger's reach, and so out of a key's.
        GameObject* obj = engine.Find(name);
        if (!obj || !Reachable(engine, *obj)) continue;
        Button* b = obj->GetComponent<Button>();
        // A refused click falls through to the next name.
        if (b && b->Click()) return true;
    }
    return false;
}

bool Shortcuts::Press(Engine& engine, KeyCode key) const {
    const auto it = keys_.find(key);
    return it != keys_.end() && ClickFirst(engine, it->second);
}

bool Shortcuts::PauseForFocusLoss(Engine& engine) const {
    return ClickFirst(engine, pause_);
}

}  // namespace gw::desktop
