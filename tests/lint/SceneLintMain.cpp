// scene-lint: builds every scene the game has (the boot scene, the menu with its chapter list,
// the game scene restored at each save point, the sandbox) and fails when one of them carries a
// tag nothing handles or a name its logic cannot read, or when a handler waits for a tag that no
// object of any scene carries.
#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "boot/Pref.h"
#include "engine/core/Engine.h"
#include "engine/services/Services.h"
#include "lint/SceneLint.h"
#include "scenes/Game.h"
#include "testing/TestRuntime.h"

namespace {

constexpr int kSavePoints = 11;

// Findings the game has on purpose or knowingly, each with its reason. Each must still be found
// exactly once: one that goes away is taken off this list, so the list never hides a new fault.
struct Known {
    const char* where;  // part of the place
    const char* what;   // part of the finding
    const char* why;
};
constexpr Known kKnown[] = {
    {"Sandbox: MapController/Map1/Triggers/SetCamera9", "outside 1 to 7",
     "the sandbox's cue without a cue number, which the player must ignore (sandbox-triggers)"},
    {"ProccessHandler", "'Rac'",
     "the claw's grabber also holds litter, but no level has litter for it to knock yet"},
};

bool Matches(const LintProblem& p, const Known& k) {
    return p.where.find(k.where) != std::string::npos && p.what.find(k.what) != std::string::npos;
}

// A fresh game with `prepare` applied to its key store, `scene` loaded and its first frame run
// (the frame in which every start hook builds its tables).
template <class Prepare>
void LintScene(SceneLint& lint, const std::string& scene, const std::string& label,
               Prepare prepare) {
    gw::TestRuntime rt;
    rt.engine().ModuleOrCreate<gw::Services>();
    gw::RegisterGameScenes(rt.engine());
    prepare(rt.engine());
    rt.Load(scene);
    rt.Frame();
    lint.Inspect(rt.engine(), label);
}

}  // namespace

int main() {
    SceneLint lint;
    const auto nothing = [](gw::Engine&) {};
    LintScene(lint, "Loading", "Loading", nothing);
    LintScene(lint, "MenuGame", "MenuGame", nothing);
    // The menu with a game to go on with in chapter three (its chapter list, inactive objects
    // included, is part of the menu scene).
    LintScene(lint, "MenuGame", "MenuGame (a game under way)", [](gw::Engine& e) {
        Pref::SetCheckSave(e, 1);
        Pref::SetPointSave(e, 6);
    });
    for (int point = 0; point < kSavePoints; ++point)
        LintScene(lint, "Playing", fmt::format("Playing at save point {}", point),
                  [point](gw::Engine& e) {
                      Pref::SetCheckSave(e, 1);
                      Pref::SetPointSave(e, point);
                  });
    LintScene(lint, "Sandbox", "Sandbox", nothing);

    int faults = 0;
    const std::vector<LintProblem> problems = lint.Finish();
    for (const LintProblem& p : problems) {
        const auto known = std::find_if(std::begin(kKnown), std::end(kKnown),
                                        [&](const Known& k) { return Matches(p, k); });
        if (known != std::end(kKnown)) {
            fmt::print("known: {}: {} ({})\n", p.where, p.what, known->why);
            continue;
        }
        fmt::print("FAULT: {}: {}\n", p.where, p.what);
        ++faults;
    }
    for (const Known& k : kKnown) {
        const auto n = std::count_if(problems.begin(), problems.end(),
                                     [&](const LintProblem& p) { return Matches(p, k); });
        if (n == 1) continue;
        fmt::print("FAULT: the known finding at '{}' ({}) was found {} times, not once\n", k.where,
                   k.what, n);
        ++faults;
    }
    fmt::print("scene-lint: {} scenes looked over, {} findings, {} faults\n", kSavePoints + 4,
               problems.size(), faults);
    return faults == 0 ? 0 : 1;
}
