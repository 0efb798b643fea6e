/*
 * Turns a command line into one run of the game without a window, and that run into an exit
 * status. ParseArgs fills Args, RunHeadless loads the walkable-mesh tiles and hands them on in the
 * run options, and Run picks one mode: the soak, the autoplay, the transcript or a list of
 * playtest scripts. The tile store is shared with the run and counts what the run asked of it, so
 * the bake is saved and the baked tiles are judged only after Run has returned. The status is 2
 * for arguments that cannot be used, 1 for a run that failed and 0 otherwise.
 */
#include "headless/HeadlessApp.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/DataFile.h"
#include "engine/navigation/NavTileStore.h"
#include "engine/platform/AssetsDir.h"
#include "headless/Autoplay.h"
#include "headless/FrameCostLog.h"
#include "headless/ScriptParser.h"
#include "headless/ScriptRunner.h"
#include "headless/Soak.h"
#include "headless/StateHash.h"
#include "headless/Transcript.h"

namespace gw::play {

namespace {

// What the command line asked for. The values here stay when an option is absent; an empty
// optional means its option was not given.
struct Args {
    bool headless = false;
    std::vector<std::string> scripts;
    // ParseArgs writes the seed, frame time, limit, start scene and folder straight in here; the
    // two tile fields are filled later by RunHeadless.
    RunOptions run;
    double seconds = 12;
    bool hash = false;
    std::optional<std::string> soak;
    double soakMinutes = 3;
    bool soakTrace = false;
    bool autoplay = false;
    std::optional<std::string> frameCosts;
    // The baked walkable-mesh tiles to use, the file to bake them into, and whether a tile that
    // had to be built fails the run.
    std::optional<std::string> walkableMesh;
    std::optional<std::string> bakeWalkableMesh;
    bool requireBaked = false;
    std::optional<std::string> assetsDir;
    bool help = false;
};

// A finite number above zero, or nothing. The parse has to use up the whole text, so "12s" and
// "1/60" are refused instead of being read as 12 and 1. Infinity and NaN, which from_chars accepts
// by name, are refused too.
std::optional<double> PositiveNumber(const std::string& s) {
    double v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v) || v <= 0)
        return std::nullopt;
    return v;
}

// Returns an error text, or nothing when the arguments are good.
std::optional<std::string> ParseArgs(std::span<const std::string> args, Args& out) {
    // True while bare words are taken as script files. Options other than --play clear it: in
    // "--play a b --seed 7 c" the scripts are a and b, and c is an unknown argument.
    bool inPlay = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves the loop past it, so the value is not
        // looked at again as an option or a script. Gives nothing when the option stands last.
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            (void)what;
            return args[++i];
        };
        if (a == "--headless") {
            out.headless = true;
            inPlay = false;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
            inPlay = false;
        } else if (a == "--play") {
            inPlay = true;
        } else if (a == "--soak-trace") {
            out.soakTrace = true;
            inPlay = false;
        } else if (a == "--frame-costs") {
            inPlay = false;
            const auto v = value("a file");
            if (!v || v->empty()) return "--frame-costs needs a file";
            out.frameCosts = *v;
        } else if (a == "--walkable-mesh" || a == "--bake-walkable-mesh") {
            inPlay = false;
            const auto v = value("a file");
            if (!v || v->empty()) return fmt::format("{} needs a file", a);
            (a == "--walkable-mesh" ? out.walkableMesh : out.bakeWalkableMesh) = *v;
        } else if (a == "--require-baked-walkable-mesh") {
            out.requireBaked = true;
            inPlay = false;
        } else if (a == "--autoplay") {
            out.autoplay = true;
            inPlay = false;
        } else if (a == "--hash") {
            out.hash = true;
            inPlay = false;
        } else if (a == "--soak") {
            const auto v = value("a start");
            if (!v || v->empty()) return "--soak needs a save point 0..10 or Sandbox";
            out.soak = *v;
            inPlay = false;
        } else if (a == "--data-dir") {
            const auto v = value("a directory");
            if (!v || v->empty()) return "--data-dir needs a directory";
            out.run.dataDir = *v;
            inPlay = false;
        } else if (a == "--assets") {
            const auto v = value("a directory");
            if (!v || v->empty()) return "--assets needs a directory";
            out.assetsDir = *v;
            inPlay = false;
        } else if (a == "--settings") {
            const auto v = value("a file");
            if (!v || v->empty()) return "--settings needs a file";
            out.run.settingsFile = *v;
            inPlay = false;
        } else if (a == "--scene") {
            const auto v = value("a scene");
            if (!v || v->empty()) return "--scene needs a scene name";
            out.run.startScene = *v;
            inPlay = false;
        } else if (a == "--seed") {
            const auto v = value("a number");
            std::uint64_t seed = 0;
            if (!v) return "--seed needs a number";
            // Read whole and unsigned: "-1", "7x" and numbers beyond 64 bits are errors, while 0
            // is accepted.
            const auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
            if (ec != std::errc() || p != v->data() + v->size())
                return fmt::format("--seed needs a whole number, not \"{}\"", *v);
            out.run.seed = seed;
            inPlay = false;
        } else if (a == "--dt" || a == "--seconds" || a == "--limit" || a == "--soak-minutes") {
            const auto v = value("a number");
            // A missing value and a bad number both leave `n` empty and so share one message.
            const auto n = v ? PositiveNumber(*v) : std::nullopt;
            if (!n) return fmt::format("{} needs a positive number of seconds", a);
            if (a == "--dt") {
                if (*n > 1) return "--dt must be at most 1 second";
                out.run.dt = *n;
            } else if (a == "--seconds") {
                out.seconds = *n;
            } else if (a == "--soak-minutes") {
                out.soakMinutes = *n;
            } else {
                out.run.limitSeconds = *n;
            }
            inPlay = false;
        } else if (inPlay && !a.starts_with("--")) {
            // Words starting with two dashes do not get here, so a misspelt option after --play is
            // reported instead of being played as a script.
            out.scripts.push_back(a);
        } else {
            return fmt::format("unknown argument \"{}\"", a);
        }
    }
    return std::nullopt;
}

// The script's text, or why it cannot be read.
FileText ReadScript(const std::string& path) {
    return ReadWholeFile(path);
}

constexpr const char* kUsage =
    "usage: gloamwick --headless [--play FILE...] [--data-dir DIR] [--seed N] [--dt SECONDS]\n"
    "                 [--settings FILE] [--seconds S] [--limit SECONDS] [--scene NAME] [--hash]\n"
    "                 [--frame-costs FILE]\n"
    "       gloamwick --headless --soak POINT|Sandbox [--soak-minutes M] [--seed N] [--dt "
    "SECONDS]\n"
    "       gloamwick --headless --autoplay [--seed N] [--dt SECONDS] [--hash] [--frame-costs "
    "FILE]\n"
    "  any of them: [--assets DIR] [--walkable-mesh FILE] [--bake-walkable-mesh FILE] "
    "[--require-baked-walkable-mesh]\n"
    "  gloamwick-headless takes the same options, --headless or not\n";

// A save point 0..10, or the test level.
std::optional<SoakOptions> SoakStart(const std::string& s) {
    // Untouched default options stand for the test level; only a save point sets `point`. "10" is
    // taken, "11" and "3a" are not.
    SoakOptions o;
    if (s == "Sandbox") return o;
    int point = -1;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), point);
    if (ec != std::errc() || p != s.data() + s.size() || point < 0 || point > 10)
        return std::nullopt;
    o.point = point;
    return o;
}

// The walkable-mesh tiles the run uses: the baked file (the assets' unless named), or for a bake
// the file being baked (its tiles so far, if it has any) recording every tile built. A run that
// requires the baked tiles builds every tile too, to see that the file has them as made.
std::shared_ptr<NavTileStore> WalkableTiles(const Args& a) {
    // A bake gets a store in any case, an empty one when the file does not exist or Load gives
    // nothing. RunHeadless relies on that when it calls Save without a null check.
    if (a.bakeWalkableMesh) {
        std::shared_ptr<NavTileStore> store;
        if (std::filesystem::exists(*a.bakeWalkableMesh))
            store = NavTileStore::Load(*a.bakeWalkableMesh, NavMeshBuildSettings{});
        return store ? store : std::make_shared<NavTileStore>();
    }
    // The result can be null here; RunHeadless tests for that before it reads the counters of a
    // run that requires the baked tiles.
    return NavTileStore::Load(
        a.walkableMesh ? std::filesystem::path(*a.walkableMesh) : NavTileStore::DefaultFile(),
        NavMeshBuildSettings{});
}

// Declared ahead because the definition stands below RunHeadless, where the unnamed namespace is
// opened again.
int Run(Args& a, std::ostream& out, std::ostream& err);

}  // namespace

// Parses, prepares the tiles, runs, then settles the status: a bake that cannot be saved, or a
// required tile that is missing or stale, turns even a passed run into status 1.
int RunHeadless(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    Args a;
    if (auto e = ParseArgs(args, a)) {
        err << *e << "\n" << kUsage;
        return 2;
    }
    if (a.help) {
        out << kUsage;
        return 0;
    }
    // Has to come before WalkableTiles, which may ask for the default tile file in the assets
    // folder.
    if (a.assetsDir) SetAssetsDir(*a.assetsDir);
    // Read before the first frame, once for every game of the run.
    const std::shared_ptr<NavTileStore> tiles = WalkableTiles(a);
    a.run.walkableTiles = tiles;
    // A bake wins over the check when both options are given, here and in the report below.
    a.run.walkableTilesUse = a.bakeWalkableMesh ? TileStoreUse::Record
                             : a.requireBaked   ? TileStoreUse::Check
                                                : TileStoreUse::Take;
    int rc = Run(a, out, err);
    if (a.bakeWalkableMesh) {
        // Saved whatever `rc` says, so a failed run still leaves the tiles it built in the file. A
        // failed save gives 1; a good one keeps the run's own status.
        if (!tiles->Save(*a.bakeWalkableMesh)) return 1;
        out << fmt::format("baked {} walkable-mesh tiles into {} ({} built in this run)\n",
                           tiles->size(), *a.bakeWalkableMesh, tiles->misses());
    } else if (a.requireBaked) {
        const std::string file =
            a.walkableMesh ? *a.walkableMesh : NavTileStore::DefaultFile().string();
        if (!tiles) {
            out << fmt::format(
                "FAIL no baked walkable mesh in {}: run scripts/bake-walkable-mesh\n", file);
            rc = 1;
        } else if (tiles->misses() > 0 || tiles->stale() > 0) {
            // Stale tiles count among the hits: with 200 hits, 3 stale and 2 misses the text tells
            // of 2 not in the file, 3 that differ and 197 that match.
            out << fmt::format(
                "FAIL {} walkable-mesh tiles were not in {} and {} there differ from their build "
                "({} were found and match): the levels or the mesh build changed since the bake; "
                "run scripts/bake-walkable-mesh\n",
                tiles->misses(), file, tiles->stale(), tiles->hits() - tiles->stale());
            rc = 1;
        } else {
            out << fmt::format("every walkable-mesh tile ({}) came from {}\n", tiles->hits(), file);
        }
    }
    return rc;
}

namespace {

// Tries the modes in a fixed order: the soak, the autoplay, the transcript when no script is
// named, then the scripts. Combining --play with either of the first two is an argument error.
int Run(Args& a, std::ostream& out, std::ostream& err) {
    if (a.soak) {
        std::optional<SoakOptions> soak = SoakStart(*a.soak);
        if (!soak || !a.scripts.empty()) {
            err << (soak ? "--soak and --play do not go together"
                         : "--soak needs a save point 0..10 or Sandbox")
                << "\n"
                << kUsage;
            return 2;
        }
        // SoakStart sets only where to begin. The rest is copied over field by field, so a run
        // option has no effect on the soak until it is copied here too.
        soak->minutes = a.soakMinutes;
        soak->seed = a.run.seed;
        soak->dt = a.run.dt;
        soak->trace = a.soakTrace;
        soak->walkableTiles = a.run.walkableTiles;
        soak->walkableTilesUse = a.run.walkableTilesUse;
        return Soak(*soak, out).Run() ? 0 : 1;
    }
    // The frame-cost log serves the autoplay and the playtests alike.
    std::optional<FrameCostLog> costs;
    // Opened before a game starts, so a path that cannot be written ends the run at once instead
    // of after minutes of play.
    if (a.frameCosts) {
        costs.emplace(*a.frameCosts);
        if (!costs->ok()) {
            err << "cannot write " << *a.frameCosts << "\n";
            return 2;
        }
    }
    // Holds `costs` by reference and dereferences it unchecked, so it may be installed only when
    // the log exists. `costs` is declared before the autoplay and the runner and therefore
    // outlives both.
    const auto logCost = [&costs](Game& game, double now, double took) {
        costs->Frame(game, now, took);
    };
    if (a.autoplay) {
        if (!a.scripts.empty()) {
            err << "--autoplay and --play do not go together\n" << kUsage;
            return 2;
        }
        Autoplay autoplay(a.run, out);
        if (costs) autoplay.onFrame = logCost;
        if (a.hash)
            autoplay.onFinished = [&](Game& game) {
                out << fmt::format("hash autoplay {}\n", HashState(game).ToString());
            };
        return autoplay.Run() ? 0 : 1;
    }
    if (a.scripts.empty()) {
        Transcript transcript(a.run, out);
        return transcript.Run(a.seconds) ? 0 : 1;
    }
    int passed = 0;
    int failed = 0;
    ScriptRunner runner(a.run, out);
    if (costs) runner.onFrame = logCost;
    // The hook below captures this by reference, and the loop sets it before calling Play, so a
    // hash line names the script it belongs to.
    std::string playing;
    if (a.hash)
        runner.onFinished = [&](Game& game, bool) {
            out << fmt::format("hash {} {}\n", playing, HashState(game).ToString());
        };
    for (const std::string& file : a.scripts) {
        playing = file;
        // Stays false for a script that cannot be read or parsed: it counts as failed, and the
        // next one is still played.
        bool ok = false;
        if (const FileText text = ReadScript(file); text.ok()) {
            ParseResult parsed = ParseScript(text.text, file);
            if (parsed.ok()) {
                ok = runner.Play(parsed.script);
            } else {
                PrintParseErrors(out, file, parsed);
            }
        } else {
            out << fmt::format("{}: cannot read the script: {}\n", file, text.problem);
        }
        out << fmt::format("{} {}\n", ok ? "PASS" : "FAIL", file);
        // Pushes the verdict out before the next script starts, so it is not lost in the stream's
        // buffer if that one hangs or brings the process down.
        out.flush();
        (ok ? passed : failed)++;
    }
    out << fmt::format("{} passed, {} failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

}  // namespace

}  // namespace gw::play
