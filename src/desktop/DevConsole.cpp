/*
 * Runs typed commands against the live engine: a line is split into words, and a command matches
 * on its first word together with its word count. Commands act at once on the key store, the time
 * scale, the scene manager or one of two callbacks, and their answers go to a short scroll-back.
 * Typed text gathers in a buffer that `Submit` empties into `Execute`, which also accepts a line
 * directly.
 */
#include "desktop/DevConsole.h"

#include <fmt/format.h>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <sstream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "player/PlayerMovement.h"

namespace gw::desktop {
namespace {

// Splits on runs of whitespace and knows no quoting, so `set KEY a b` is four words and is
// refused. Blank input gives an empty list.
std::vector<std::string> Split(std::string_view s) {
    std::vector<std::string> out;
    std::istringstream in{std::string(s)};
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Succeeds only when the whole word is a number: "12x" fails, and "1.5" fails as an int because
// reading stops at the point. A leading plus sign or a value out of range fails too. `out` may be
// written even on failure, so use it only after true.
template <class T>
bool Parse(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc{} && p == end;
}

}  // namespace

// The engine is held by reference and must outlive the console. Either callback may be empty, so
// both are tested before they are called.
DevConsole::DevConsole(Engine& engine, std::function<void()> toggleTriggers,
                       std::function<std::string()> bugReport)
    : engine_(engine),
      toggleTriggers_(std::move(toggleTriggers)),
      bugReport_(std::move(bugReport)) {}

void DevConsole::Backspace() {
    // Without this, `size() - 1` would wrap around on an empty line.
    if (line_.empty()) return;
    // Remove one whole UTF-8 character.
    size_t i = line_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(line_[i]) & 0xC0) == 0x80) --i;
    // Cuts from the character's lead byte to the end: for a two-byte C3 A9, the loop steps back
    // from A9 to C3 and both go.
    line_.erase(i);
}

void DevConsole::Submit() {
    const std::string line = std::move(line_);
    // A moved-from string has no guaranteed content, so it is cleared explicitly, before the
    // command runs.
    line_.clear();
    Execute(line);
}

void DevConsole::Print(std::string text) {
    lines_.push_back(std::move(text));
    while (lines_.size() > kMaxLines) lines_.pop_front();
}

void DevConsole::Execute(std::string_view commandLine) {
    const std::vector<std::string> a = Split(commandLine);
    if (a.empty()) return;
    // Echoed before the command acts, so its answer appears below it. The echo takes up one of the
    // `kMaxLines` lines.
    Print("> " + std::string(commandLine));
    const std::string& cmd = a[0];
    KeyStore& prefs = engine_.prefs();
    if (cmd == "help") {
        Print(
            "point N | give KEY [COUNT] | set KEY VALUE | get KEY | timescale X | triggers | "
            "scene NAME | where | bugreport");
    } else if (cmd == "point" && a.size() == 2) {
        int n = 0;
        if (!Parse(a[1], n) || n < 0 || n > 10) {
            Print("point: a save point from 0 to 10");
            return;
        }
        // The same keys the menu's chapter buttons write: the restore then starts from N.
        prefs.SetInt("PointSave", n);
        prefs.SetInt("PointLoadChapter", n);
        prefs.SetInt("CheckSave", 0);
        // Undoes an earlier `timescale`, so the jump starts at normal speed; `scene` leaves the
        // time scale alone.
        engine_.time().timeScale = 1;
        engine_.scenes().LoadScene("Playing");
        Print(fmt::format("loading save point {}", n));
    } else if (cmd == "give" && (a.size() == 2 || a.size() == 3)) {
        // COUNT may be negative to take away, and a key that is not set counts from 0.
        int count = 1;
        if (a.size() == 3 && !Parse(a[2], count)) {
            Print("give: COUNT must be a whole number");
            return;
        }
        // Summed wide and saturated, as the game's own counters are: no wrap past the limits.
        const std::int64_t sum = std::int64_t{prefs.GetInt(a[1], 0)} + count;
        // With 2147483647 stored, adding 1 gives 2147483648 in 64 bits, which is clamped back to
        // 2147483647.
        const auto now = static_cast<int>(std::clamp<std::int64_t>(
            sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        prefs.SetInt(a[1], now);
        Print(fmt::format("{} = {}", a[1], now));
    } else if (cmd == "set" && a.size() == 3) {
        // The order decides the stored type. Int comes first because "5" would also parse as a
        // float; "5.0" becomes a float and "5x" a string. 3000000000 does not fit an int and is
        // stored as a float.
        int i = 0;
        float f = 0;
        if (Parse(a[2], i))
            prefs.SetInt(a[1], i);
        else if (Parse(a[2], f))
            prefs.SetFloat(a[1], f);
        else
            prefs.SetString(a[1], a[2]);
        Print(fmt::format("{} = {}", a[1], a[2]));
    } else if (cmd == "get" && a.size() == 2) {
        // Has to come before the probes below: an unset key returns each fallback, so it would
        // pass for a string.
        if (!prefs.HasKey(a[1])) {
            Print(fmt::format("{} is not set", a[1]));
            return;
        }
        // A key holds one type; reading it as another gives the fallback, so two different
        // fallbacks that come back equal mean the key holds that type.
        const std::string& k = a[1];
        // A stored int 7 reads as 7 both times and is shown as an int. A float key gives 0 and
        // then 1 here, so the float probe decides.
        if (prefs.GetInt(k, 0) == prefs.GetInt(k, 1))
            Print(fmt::format("{} = {}", k, prefs.GetInt(k)));
        else if (prefs.GetFloat(k, 0) == prefs.GetFloat(k, 1))
            Print(fmt::format("{} = {}", k, prefs.GetFloat(k)));
        else
            Print(fmt::format("{} = \"{}\"", k, prefs.GetString(k)));
    } else if (cmd == "timescale" && a.size() == 2) {
        float s = 0;
        if (!Parse(a[1], s) || s < 0 || s > 10) {
            Print("timescale: a number from 0 to 10");
            return;
        }
        engine_.time().timeScale = s;
        Print(fmt::format("time scale {}", s));
    } else if (cmd == "triggers" && a.size() == 1) {
        if (toggleTriggers_) toggleTriggers_();
        Print("trigger display toggled");
    } else if (cmd == "scene" && a.size() == 2) {
        // Checked first, so a mistyped name gets an answer and no load is requested.
        if (!engine_.scenes().Has(a[1])) {
            Print(fmt::format("no scene named {}", a[1]));
            return;
        }
        engine_.scenes().LoadScene(a[1]);
        Print(fmt::format("loading {}", a[1]));
    } else if (cmd == "bugreport" && a.size() == 1) {
        if (!bugReport_) {
            Print("bugreport: only the desktop game writes bug reports");
            return;
        }
        // An empty folder name is the callback's sign of failure; the details are in the log.
        const std::string folder = bugReport_();
        Print(folder.empty()
                  ? std::string("bugreport: the report could not be written (see the log)")
                  : "bug report written to " + folder);
    } else if (cmd == "where" && a.size() == 1) {
        // Also to the log, so a script driving the window can read where its keys took the
        // player.
        const PlayerMovement* player = engine_.FindObjectOfType<PlayerMovement>();
        // There may be no active scene and no player; each null gets its own wording, so the
        // command answers in any state.
        const Scene* scene = engine_.scenes().activeScene();
        std::string text = fmt::format("scene {} time scale {:.2f}", scene ? scene->name() : "none",
                                       engine_.time().timeScale);
        if (player) {
            const Transform& t = player->transform();
            const Vec3 p = t.position();
            text += fmt::format(" player at {:.2f} {:.2f} {:.2f} heading {:.1f}", p.x, p.y, p.z,
                                t.eulerAngles().y);
        } else {
            text += " no player";
        }
        Print(text);
        Log::Info("console where: {}", text);
    } else {
        // Also reached by a known command with the wrong number of words, such as `get` alone.
        Print(fmt::format("unknown command or wrong arguments: {} (try help)", cmd));
    }
}

}  // namespace gw::desktop
