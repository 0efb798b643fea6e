/*
 * Turns the command line into options for the game and for the window, then plays a session, takes
 * a screenshot of a fresh game, or takes one where a playtest script left off. Arguments are read
 * left to right into two structs, and flags that depend on each other are checked only after the
 * loop, so their order on the line does not matter. A bad argument or combination returns 2 before
 * the walkable mesh is loaded or a game is made. Later failures to open the window, or errors
 * thrown while it runs, return 1.
 */
#include "desktop/DesktopMain.h"
#include "desktop/ArgNumber.h"

#include <fmt/format.h>
#include <chrono>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "desktop/ArgNumber.h"
#include "desktop/DesktopApp.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavTileStore.h"
#include "engine/platform/AssetsDir.h"
#include "engine/platform/DataDir.h"
#include "headless/ReplaySession.h"
#include "headless/ScriptParser.h"
#include "headless/ScriptRunner.h"
#include "scenes/Game.h"

namespace gw::desktop {
namespace {

// Printed to stdout when help is asked for, and to stderr after an unknown argument.
constexpr const char* kUsage =
    "usage: gloamwick [--data-dir DIR] [--seed N] [--settings FILE] [--width W] [--height H]\n"
    "                 [--fullscreen] [--no-vsync] [--triggers] [--scene NAME] [--record FILE]\n"
    "                 [--assets DIR]\n"
    "       gloamwick --screenshot FILE --at SECONDS [--play SCRIPT] [--bench-frames N] ...\n"
    "       gloamwick [--headless] --replay FILE ... (gloamwick --replay --help)\n"
    "       gloamwick --headless ... (gloamwick --headless --help)\n";

void Usage() {
    std::cerr << kUsage;
}

// Plays the script headless, as `--headless --play` would, then draws the game where the script
// left it, going on to the screenshot time if that is still ahead.
int ShootAfterScript(const std::string& file, GameOptions game, DesktopOptions desk) {
    // An unreadable or malformed script returns 2, like a bad argument; failures after this point
    // return 1.
    const FileText text = ReadWholeFile(file);
    if (!text.ok()) {
        Log::Error("playtest script {} cannot be read: {}", file, text.problem);
        return 2;
    }
    play::ParseResult parsed = play::ParseScript(text.text, file);
    if (!parsed.errors.empty()) {
        // Every parse error is printed before giving up, so one run shows all that needs
        // correcting in the script.
        for (const play::ParseError& e : parsed.errors)
            std::cerr << fmt::format("{}:{}: {}\n", file, e.line, e.message);
        return 2;
    }
    play::RunOptions run;
    // The script starts where the window would (`--scene Sandbox`), as `--headless` plays it.
    if (desk.startScene) run.startScene = *desk.startScene;
    // These fields are copied by hand, so a further game option that should also hold for scripted
    // screenshots has to be added here.
    run.dataDir = game.dataDir;
    run.seed = game.seed;
    run.settingsFile = game.settingsFile;
    run.walkableTiles = game.walkableTiles;
    // Starts as a failure, so a run that never reaches the callback cannot report success.
    int rc = 1;
    play::ScriptRunner runner(run, std::cerr);
    // The picture is taken inside the callback, on the game the runner lends by reference, and the
    // window object is gone again before the callback returns. Passing `started` on makes the
    // window continue that game instead of starting it.
    runner.onFinished = [&](Game& g, bool started) {
        DesktopOptions o = desk;
        o.gameStarted = started;
        DesktopApp app(g, std::move(o));
        rc = app.Open() ? app.RunScreenshot() : 1;
    };
    // A failed script gives 1 whatever the callback left in `rc`, so a picture that was written
    // does not hide the failure.
    if (!runner.Play(parsed.script)) return 1;
    return rc;
}

}  // namespace

// `args` must not include the program name: reading starts at index 0, and whatever is not a known
// option is refused.
int RunDesktop(std::span<const std::string> args) {
    GameOptions game;
    DesktopOptions desk;
    // A separate flag, because `--at 0` is valid and equals the default of `screenshotAt`.
    bool haveAt = false;
    std::optional<std::string> play;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        const bool hasValue = i + 1 < args.size();
        // Only a look ahead: each branch that uses the value steps over it with its own `++i`. For
        // `--seed 7 --triggers`, i goes from 0 to 1 in the branch and to 2 in the loop, so 7 is
        // not read as an option.
        const std::string_view v = hasValue ? args[i + 1] : std::string_view{};
        const auto need = [&]() {
            if (!hasValue) Log::Error("{} needs a value", a);
            return hasValue;
        };
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--assets") {
            if (!need()) return 2;
            SetAssetsDir(std::filesystem::path(v));
            ++i;
        } else if (a == "--data-dir") {
            if (!need()) return 2;
            game.dataDir = std::filesystem::path(v);
            ++i;
        } else if (a == "--settings") {
            if (!need()) return 2;
            game.settingsFile = std::filesystem::path(v);
            ++i;
        } else if (a == "--seed") {
            if (!need()) return 2;
            auto n = ArgNumber<std::uint64_t>(v);
            // The comma expression logs first and then yields 2 as the exit code; the other range
            // checks use the same form.
            if (!n) return Log::Error("--seed takes a whole number"), 2;
            game.seed = *n;
            ++i;
        } else if (a == "--width" || a == "--height") {
            if (!need()) return 2;
            auto n = ArgNumber<int>(v);
            // Both ends are allowed: 64 and 8192 pass, 63 and 8193 do not. Testing `!n` first
            // keeps an empty result from being dereferenced.
            if (!n || *n < 64 || *n > 8192) return Log::Error("{} takes 64 to 8192", a), 2;
            (a == "--width" ? desk.width : desk.height) = *n;
            ++i;
        } else if (a == "--screenshot") {
            if (!need()) return 2;
            desk.screenshot = std::filesystem::path(v);
            ++i;
        } else if (a == "--at") {
            if (!need()) return 2;
            auto t = ArgNumber<double>(v);
            if (!t || *t < 0 || *t > 3600) return Log::Error("--at takes 0 to 3600 seconds"), 2;
            desk.screenshotAt = *t;
            haveAt = true;
            ++i;
        } else if (a == "--bench-frames") {
            if (!need()) return 2;
            auto n = ArgNumber<int>(v);
            // The minimum of 1 leaves 0 to mean that no benchmark was asked for, which the check
            // after the loop relies on.
            if (!n || *n < 1 || *n > 100000)
                return Log::Error("--bench-frames takes 1 to 100000"), 2;
            desk.benchFrames = *n;
            ++i;
        } else if (a == "--play") {
            if (!need()) return 2;
            play = std::string(v);
            ++i;
        } else if (a == "--scene") {
            if (!need()) return 2;
            desk.startScene = std::string(v);
            ++i;
        } else if (a == "--record") {
            if (!need()) return 2;
            desk.record = std::filesystem::path(v);
            ++i;
        } else if (a == "--fullscreen") {
            desk.fullscreen = true;
        } else if (a == "--no-vsync") {
            desk.vsync = false;
        } else if (a == "--triggers") {
            desk.showTriggers = true;
        } else {
            Log::Error("unknown argument {}", a);
            Usage();
            return 2;
        }
    }
    if (desk.screenshot && !haveAt) {
        Log::Error("--screenshot needs --at SECONDS");
        return 2;
    }
    // A player's game keeps its progress; a screenshot without --data-dir leaves no trace.
    desk.assetsDir = AssetsDir();
    if (!game.dataDir && !desk.screenshot) game.dataDir = DefaultDataDir();

    if (desk.benchFrames > 0 && !desk.screenshot) {
        Log::Error("--bench-frames goes with --screenshot FILE --at SECONDS");
        return 2;
    }
    if (desk.record && desk.screenshot) {
        Log::Error("--record records a played session, not a screenshot run");
        return 2;
    }
    // Since `--play` needs `--screenshot`, and `--record` excludes it, a scripted run is never
    // combined with a recording.
    if (play && !desk.screenshot) {
        Log::Error("--play goes with --screenshot (use --headless --play to play a script)");
        return 2;
    }
    // The baked walkable mesh, read before the window opens and the first frame runs.
    game.walkableTiles = NavTileStore::Load(NavTileStore::DefaultFile(), NavMeshBuildSettings{});
    // The scripted run leaves here, so the link setting and the outside hooks below do not apply
    // to it.
    if (play) return ShootAfterScript(*play, std::move(game), std::move(desk));

    // Kept in a local because `desk` is moved into the app before the last use.
    const bool screenshot = desk.screenshot.has_value();
    // The player's window opens the store page in the browser; a screenshot run only logs it.
    game.openLinks = !screenshot;
    // The played game hears the outside world through hooks that its recording takes down.
    if (!screenshot) {
        // The hooks and the app get the same start time and share one answers object, so the
        // recording works from what the game was given. Hooking has to come before `game` is moved
        // into the Game.
        desk.clockStart = std::chrono::system_clock::now();
        desk.answers = std::make_shared<play::OutsideAnswers>();
        play::HookOutside(game, desk.clockStart, desk.answers);
    }
    // The app keeps working on this game, so the game is declared first and therefore destroyed
    // last. Both live outside the `try`, which is why they still exist when the handler logs.
    Game g(std::move(game));
    DesktopApp app(g, std::move(desk));
    // Said while the game's log file is still open; the game then goes as on a quit, flushing
    // the key store.
    try {
        if (!app.Open()) return 1;
        return screenshot ? app.RunScreenshot() : app.Run();
    } catch (const std::exception& e) {
        Log::Error("The game stopped on an error: {}", EscapeForLog(e.what()));
        return 1;
    }
}

}  // namespace gw::desktop
