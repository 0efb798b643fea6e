// `gloamwick [--headless] --replay FILE`: plays a recorded session back through the same input
// feed the window used, checking the state against the recording's checkpoints
// (docs/replays.md).

#include <fmt/format.h>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "desktop/ArgNumber.h"
#include "desktop/DesktopApp.h"
#include "desktop/DesktopMain.h"
#include "desktop/InputFeed.h"
#include "desktop/Replayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AssetsDir.h"
#include "headless/ReplayFile.h"
#include "headless/ReplaySession.h"
#include "headless/StateHash.h"
#include "scenes/Game.h"

namespace gw::desktop {
namespace {

constexpr const char* kUsage =
    "usage: gloamwick --headless --replay FILE [--until SECONDS] [--hash] [--assets DIR]\n"
    "       gloamwick --replay FILE --screenshot OUT --at SECONDS [--width W] "
    "[--height H]\n";

void Usage() {
    std::cerr << kUsage;
}

// KEY:FRAME, the test-only stray key (Replayer::AddStrayKey).
std::optional<std::pair<KeyCode, std::uint64_t>> ParseStray(std::string_view v) {
    // The text splits at its first colon: the part before it must name a key and the part after it
    // must be a whole frame number, so K:90 hands K to ParseKeyCode and gives 90 as the frame.
    const size_t colon = v.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto key = ParseKeyCode(v.substr(0, colon));
    const auto frame = ArgNumber<std::uint64_t>(v.substr(colon + 1));
    // Frame 0 is refused because Replayer::Play compares the number with the count of finished
    // frames plus one, which starts at 1, so the key would never be pressed.
    if (!key || !frame || *frame == 0) return std::nullopt;
    return std::pair{*key, *frame};
}

}  // namespace

// Plays the whole replay without a window, reports, and opens a window afterwards if a screenshot
// was asked for. The result is 0 when the replay agreed with the recording, 1 when it diverged or
// the window did not open, and 2 for bad arguments or a recording that cannot be loaded or
// started. Once the window is open, RunScreenshot gives the result.
int RunReplay(std::span<const std::string> args) {
    std::optional<std::string> file;
    std::optional<double> until;
    bool printHash = false, headless = false;
    DesktopOptions desk;
    bool haveAt = false;
    std::optional<std::pair<KeyCode, std::uint64_t>> stray;
    // Help has a pass of its own, so it wins wherever it stands, even behind an argument the main
    // loop would refuse.
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
    }
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        const bool hasValue = i + 1 < args.size();
        // The value is empty when nothing follows, so options that take one call need() before
        // reading it, and then step i once more so that the value is not parsed as an option.
        const std::string_view v = hasValue ? args[i + 1] : std::string_view{};
        const auto need = [&]() {
            if (!hasValue) Log::Error("{} needs a value", a);
            return hasValue;
        };
        if (a == "--headless") {
            headless = true;
        } else if (a == "--assets") {
            if (!need()) return 2;
            SetAssetsDir(std::filesystem::path(v));
            ++i;
        } else if (a == "--hash") {
            printHash = true;
        } else if (a == "--replay") {
            if (!need()) return 2;
            file = std::string(v);
            ++i;
        } else if (a == "--until" || a == "--at") {
            if (!need()) return 2;
            const auto t = ArgNumber<double>(v);
            if (!t || *t < 0) return Log::Error("{} takes a number of seconds", a), 2;
            if (a == "--at") {
                desk.screenshotAt = *t;
                haveAt = true;
            }
            // Both options end the replay at this time, so the picture shows the state at --at.
            // When both are given, the later one on the command line sets the end.
            until = *t;
            ++i;
        } else if (a == "--screenshot") {
            if (!need()) return 2;
            desk.screenshot = std::filesystem::path(v);
            ++i;
        } else if (a == "--width" || a == "--height") {
            if (!need()) return 2;
            auto n = ArgNumber<int>(v);
            if (!n || *n < 64 || *n > 8192) return Log::Error("{} takes 64 to 8192", a), 2;
            (a == "--width" ? desk.width : desk.height) = *n;
            ++i;
        } else if (a == "--stray-key") {
            if (!need()) return 2;
            stray = ParseStray(v);
            if (!stray) return Log::Error("--stray-key takes KEY:FRAME (a frame from 1)"), 2;
            ++i;
        } else {
            Log::Error("unknown argument {}", a);
            Usage();
            return 2;
        }
    }
    if (!file) {
        Usage();
        return 2;
    }
    // Asked for after the loop, so that --assets counts wherever it stood among the arguments.
    desk.assetsDir = AssetsDir();
    if (desk.screenshot && (headless || !haveAt)) {
        Log::Error(
            "--screenshot OUT --at SECONDS draws a frame of the replay in a window (not "
            "with --headless)");
        return 2;
    }

    const play::ReplayLoad load = play::ReadReplayFile(*file);
    if (!load.ok()) {
        std::cerr << fmt::format("gloamwick: {} cannot be replayed: {}\n", *file, load.error);
        return 2;
    }
    const play::ReplayData& data = load.data;

    // The replayer keeps a reference to data, so load has to live as long as it does.
    Replayer replayer(data, desk.assetsDir);
    if (std::string error; !replayer.Start(error)) {
        std::cerr << fmt::format("gloamwick: {} cannot be replayed: {}\n", *file, error);
        return 2;
    }
    if (stray) replayer.AddStrayKey(stray->first, stray->second);
    const Replayer::Outcome o = replayer.Play(until);
    if (o.diverged) {
        std::cout << fmt::format(
            "replay {}: differs from the recording at frame {} ({:.3f} s), the first checkpoint "
            "that does not match (the one at frame {} did)\n    recorded {}\n    replayed {}\n",
            *file, o.frames, o.seconds, o.lastMatched, o.recorded.ToString(),
            o.replayed.ToString());
        if (o.missedAnswers > 0)
            std::cout << fmt::format(
                "    the game asked for {} outside answers that the recording does not hold\n",
                o.missedAnswers);
        return 1;
    }
    // A stopped replay is tested for first: it did not reach the recording's end, so even a
    // complete recording must not be reported as ending in its recorded state.
    if (o.stopped)
        std::cout << fmt::format("replay {}: stopped at {:.3f} s (frame {} of {})\n", *file,
                                 o.seconds, o.frames, data.frames);
    else if (data.complete)
        std::cout << fmt::format(
            "replay {}: {} frames ({:.3f} s) replayed, ending in the recorded state\n", *file,
            o.frames, o.seconds);
    else
        std::cout << fmt::format(
            "replay {}: {}; replayed up to its last whole frame, {} frames ({:.3f} s)\n", *file,
            data.cut, o.frames, o.seconds);
    // A diverged replay has returned by now, so this is the hash of the state where Play ended,
    // which with --until is the state at the stop.
    if (printHash) std::cout << fmt::format("hash {} {}\n", *file, o.replayed.ToString());
    std::cout.flush();

    if (!desk.screenshot) return 0;
    desk.gameStarted = true;
    // The picture is taken where the replay stands; the screenshot's own clock plays no part.
    desk.screenshotAt = 0;
    // The app takes over the feed but gets the game by reference. It is declared after replayer,
    // so it is destroyed first and the game outlives it.
    DesktopApp app(replayer.game(), std::move(desk), replayer.TakeFeed());
    return app.Open() ? app.RunScreenshot() : 1;
}

}  // namespace gw::desktop
