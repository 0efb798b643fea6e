/*
 * Plays the built-in script through a ScriptRunner and prints a line when the watched state
 * changes. Run parses the script, then hooks Observe into the runner's frame callback, where it
 * compares the game with the values kept from the previous frame. The scene is checked first
 * because the mission and save point steps depend on its result.
 */
#include "headless/Autoplay.h"

#include <ostream>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyStore.h"
#include "engine/services/Services.h"
#include "engine/services/offline/OfflineAnalytics.h"
#include "headless/ScriptParser.h"
#include "headless/Transcript.h"
#include "scenes/Game.h"
#include "ui/UiManager.h"

namespace gw::play {

namespace {
constexpr std::string_view kScriptName = "full-game.play";
}  // namespace

Autoplay::Autoplay(RunOptions options, std::ostream& out)
    : options_(std::move(options)), out_(out) {}

void Autoplay::Print(double now, const std::string& what) {
    out_ << StampedLine(now, what);
}

void Autoplay::Observe(Game& game, double now) {
    Engine& engine = game.engine();
    const Scene* scene = engine.scenes().activeScene();
    const std::string sceneName = scene ? scene->name() : std::string();
    if (sceneName != scene_) {
        scene_ = sceneName;
        Print(now, fmt::format("scene {}", sceneName.empty() ? "(none)" : sceneName));
        // Forgetting the mission lets the new scene's one print even when its index is unchanged.
        mission_ = -1;
    }
    // The mission shown is the active one of the HUD's mission titles.
    if (const UiManager* ui = UiManager::ins) {
        // The highest active index wins. With none active this stays -1, which prints nothing but
        // lets the same mission print again when it returns.
        int shown = -1;
        for (size_t i = 0; i < ui->UiMission.size(); ++i)
            if (ui->UiMission[i] && ui->UiMission[i]->activeInHierarchy())
                shown = static_cast<int>(i);
        if (shown >= 0 && shown != mission_) Print(now, fmt::format("mission {}", shown));
        mission_ = shown;
    }
    const int point = engine.prefs().GetInt("PointSave", -1);
    // Outside "Playing" the old value is kept, so a changed point is printed once that scene is
    // up.
    if (point != savePoint_ && scene_ == "Playing") {
        Print(now, fmt::format("save point {}", point));
        savePoint_ = point;
    }
    if (const OfflineAnalytics* a = game.services().offlineAnalytics()) {
        const auto& events = a->events();
        // A cursor into the list: at 3 with 5 events, entries 3 and 4 print and it stops at 5.
        for (; events_ < events.size(); ++events_)
            Print(now, fmt::format("event {}", events[events_].name));
    }
}

bool Autoplay::Run() {
    const ParseResult parsed = ParseScript(std::string(FullGameScript()), std::string(kScriptName));
    if (!parsed.ok()) {
        PrintParseErrors(out_, kScriptName, parsed);
        return false;
    }
    ScriptRunner runner(options_, out_);
    runner.onFrame = [this](Game& game, double now, double took) {
        Observe(game, now);
        if (onFrame) onFrame(game, now, took);
    };
    double finished = 0;
    runner.onFinished = [&](Game& game, bool) {
        finished = runner.elapsed();
        if (onFinished) onFinished(game);
    };
    const bool ok = runner.Play(parsed.script);
    if (ok)
        out_ << fmt::format("the whole game played in {:.1f} simulated minutes\n", finished / 60);
    else
        out_ << "the playthrough stopped (see above)\n";
    return ok;
}

}  // namespace gw::play
