/*
 * Plays a parsed script command by command against a freshly built game and prints the first
 * failure with its script line. Play hands a command to Exec, which starts the game if the command
 * calls for it and then acts through the engine's input or the GameDriver. Commands that last go
 * through Frames, which ticks the game and counts frames_, the clock behind both durations and the
 * overall limit. Checks go to Evaluate, whose three-way answer lets `until` keep waiting where
 * `expect` gives up. An empty Failure means success throughout, and the first filled one travels
 * straight back to Play.
 */
#include "headless/ScriptRunner.h"

#include <chrono>
#include <cmath>
#include <ostream>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace gw::play {

namespace {
// Merges several lambdas into one callable with an overload per lambda, for std::visit. The visit
// needs a handler for whichever alternative is held, so a new kind of Action or Check does not
// compile until Exec or Evaluate gets a lambda for it.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Lets Overloaded{...} take its template arguments from the lambdas, whose types have no name to
// write out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The quotes keep an empty text or a trailing space visible in a message. Quotes inside `s` are
// not escaped.
std::string Quoted(const std::string& s) {
    return fmt::format("\"{}\"", s);
}
}  // namespace

// The outcome of a check: it holds, it does not (with what was found), or it cannot be decided
// (an ambiguous selector, a missing piece of the game), which fails even `until` and `if`.
struct ScriptRunner::Eval {
    enum class Kind { Holds, Fails, Broken };
    Kind kind = Kind::Fails;
    // What was seen, in words. It becomes the command's failure message when the check does not
    // pass, and is ignored when it holds.
    std::string found;
    static Eval Holds(std::string f = {}) { return {Kind::Holds, std::move(f)}; }
    static Eval Fails(std::string f) { return {Kind::Fails, std::move(f)}; }
    static Eval Broken(std::string f) { return {Kind::Broken, std::move(f)}; }
};

// `out` is kept by reference, so the stream has to outlive the runner.
ScriptRunner::ScriptRunner(RunOptions options, std::ostream& out)
    : options_(std::move(options)), out_(out) {}

// Members are destroyed in reverse order of declaration, so driver_ goes before the game_ it was
// built on.
ScriptRunner::~ScriptRunner() = default;

// Passes on the settings that shape the game itself. The start scene and the time limit stay
// behind, because the runner applies those in EnsureStarted and Frames.
GameOptions GameOptionsFor(const RunOptions& run) {
    GameOptions go;
    go.dataDir = run.dataDir;
    go.seed = run.seed;
    go.settingsFile = run.settingsFile;
    go.walkableTiles = run.walkableTiles;
    go.walkableTilesUse = run.walkableTilesUse;
    return go;
}

// A failed command and a thrown std::exception both end up in `failure` and are printed at one
// place. The runner can then play another script, since the state that belongs to one script is
// reset at the top.
bool ScriptRunner::Play(const Script& script) {
    Failure failure;
    // Stays null until the first command is reached, so a failure while the game is being built is
    // printed with the file name alone.
    const Command* at = nullptr;
    try {
        // The driver was built on a reference to the game, so it has to go first.
        driver_.reset();
        game_.reset();
        game_ = std::make_unique<Game>(GameOptionsFor(options_));
        driver_ = std::make_unique<GameDriver>(*game_, resolver_, options_.dt);
        // A leftover true would keep EnsureStarted from starting the new game, and leftover frames
        // would use up part of the new script's time limit.
        started_ = false;
        frames_ = 0;
        if (onFreshGame) onFreshGame(*game_);
        for (const Command& c : script.commands) {
            // Set before Exec, so that an exception thrown inside the command is reported at its
            // line.
            at = &c;
            failure = Exec(c.action);
            if (failure) break;
        }
        // Still inside the try, so an exception from the hook fails the script too.
        if (!failure && onFinished) onFinished(*game_, started_);
    } catch (const std::exception& e) {
        failure = fmt::format("the game threw: {}", e.what());
    }
    if (failure) {
        if (at && at->definedAt != 0)
            // A macro's command: where it was used, then the line of the macro that failed.
            out_ << fmt::format("{}:{}: {}\n{}:{}: {}\n    {}\n", script.file, at->line,
                                at->useSource, script.file, at->definedAt, at->source, *failure);
        else if (at)
            out_ << fmt::format("{}:{}: {}\n    {}\n", script.file, at->line, at->source, *failure);
        else
            out_ << fmt::format("{}: {}\n", script.file, *failure);
    }
    // Happens after success and failure alike, driver first again; game() gives null between
    // scripts.
    driver_.reset();
    game_.reset();
    return !failure;
}

// Rounds to the nearest whole frame. At 1/60 s, 0.5 s is 30 frames, 0.01 s (0.6 of a frame) is 1,
// and 0.008 s (0.48) is 0, which runs no frame.
long ScriptRunner::FramesFor(double seconds) const {
    return static_cast<long>(std::llround(seconds / options_.dt));
}

// Does nothing once the game has started, so Exec can call it ahead of any command that needs a
// running game.
Failure ScriptRunner::EnsureStarted() {
    if (started_) return {};
    started_ = true;
    if (!game_->Start(options_.startScene))
        return Failure{fmt::format("there is no scene \"{}\" to start in", options_.startScene)};
    // This first frame is an ordinary one: it counts toward elapsed() and the overall limit, and
    // onFrame sees it.
    return Frames(1);
}

// Stops at the first failure, whether from the limit or from `before`. With `n` at 0 or below it
// succeeds without running a frame.
Failure ScriptRunner::Frames(long n, const std::function<Failure(long)>& before) {
    // The small addend keeps a quotient that lands a hair below a whole number from losing a
    // frame. The defaults give 1800 s / (1/60 s) = 108000 frames; asking for one more fails.
    const long limit = static_cast<long>(std::floor(options_.limitSeconds / options_.dt + 1e-9));
    for (long i = 0; i < n; ++i) {
        if (frames_ >= limit)
            return fmt::format("the script ran into its overall limit of {} s of simulated time",
                               options_.limitSeconds);
        // Runs ahead of the tick so that input set here is in place for this frame. When it fails,
        // the frame is neither run nor counted.
        if (before)
            if (Failure f = before(i)) return f;
        // The clock brackets Tick alone, which leaves `before` and onFrame out of the measured
        // cost.
        const auto begun = std::chrono::steady_clock::now();
        game_->Tick(static_cast<float>(options_.dt));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begun;
        // Counted before the hook is called, so onFrame gets the time at the end of the frame:
        // 1/60 s after the first one, not 0.
        ++frames_;
        if (onFrame) onFrame(*game_, elapsed(), took.count());
    }
    return {};
}

// Keeps an input held for a while. `release` runs whether the frames succeeded or not, and the
// failure is handed back only afterwards.
Failure ScriptRunner::Hold(double seconds, const std::function<Failure(long)>& before,
                           const std::function<void()>& release) {
    Failure f = Frames(FramesFor(seconds), before);
    release();
    return f;
}

// Looks up the player's position just for selectors that choose by distance; Resolve ignores it
// for paths and types.
Resolution ScriptRunner::Find(const Selector& s) {
    return resolver_.Resolve(
        game_->engine(), s,
        SelectorResolver::MeasuresFromPlayer(s) ? driver_->PlayerPosition() : std::nullopt);
}

// For commands that need exactly one object. `out` is written on success only; otherwise the
// resolver's message becomes the failure.
Failure ScriptRunner::FindOrFail(const Selector& s, GameObject*& out) {
    const Resolution r = Find(s);
    if (!r.found()) return r.message;
    out = r.object;
    return {};
}

// Runs one command to its end, including the frames it takes, and returns empty on success. `if`
// calls it again for the action it guards.
Failure ScriptRunner::Exec(const Action& a) {
    if (CausesImplicitStart(a))
        if (Failure f = EnsureStarted()) return f;
    Input& input = game_->engine().input();
    return std::visit(
        Overloaded{
            [&](const PrefsCmd& c) -> Failure {
                // The value is stored under the type it has in the script, and PrefCheck later
                // tells these types apart.
                KeyStore& p = game_->engine().prefs();
                std::visit(Overloaded{[&](int v) { p.SetInt(c.key, v); },
                                      [&](float v) { p.SetFloat(c.key, v); },
                                      [&](const std::string& v) { p.SetString(c.key, v); }},
                           c.value);
                return {};
            },
            [&](const StartCmd&) -> Failure {
                // An explicit start has to come before anything that started the game implicitly,
                // or it fails here.
                if (started_) return std::string("the game has already started");
                return EnsureStarted();
            },
            [&](const WaitCmd& c) -> Failure { return Frames(FramesFor(c.seconds)); },
            [&](const FramesCmd& c) -> Failure { return Frames(c.frames); },
            [&](const UntilCmd& c) -> Failure {
                // The check is evaluated before the first frame and again after each one. A limit
                // of 1 s at 1/60 s gives up to 60 frames and 61 evaluations; a limit of 0
                // evaluates once.
                const long most = FramesFor(c.within);
                for (long i = 0;; ++i) {
                    const Eval e = Evaluate(c.check);
                    if (e.kind == Eval::Kind::Holds) return {};
                    // Ends the wait at once instead of using up the time on something that cannot
                    // be decided.
                    if (e.kind == Eval::Kind::Broken) return e.found;
                    if (i >= most)
                        return fmt::format("still not so after {} s: {}", c.within, e.found);
                    // This is the overall limit cutting in; the last finding is added so that the
                    // message still tells what was being waited for.
                    if (Failure f = Frames(1)) return fmt::format("{} ({})", *f, e.found);
                }
            },
            [&](const ExpectCmd& c) -> Failure {
                const Eval e = Evaluate(c.check);
                if (e.kind == Eval::Kind::Holds) return {};
                // Fails and Broken are treated alike here: with no waiting and no branch to skip,
                // both end the script.
                return e.found;
            },
            [&](const ClickCmd& c) -> Failure {
                GameObject* obj = nullptr;
                if (Failure f = FindOrFail(c.target, obj)) return f;
                // A path selector may resolve to an inactive object, because ResolvePath merely
                // prefers active ones.
                if (!obj->activeInHierarchy())
                    return fmt::format("{} is not active in the hierarchy", c.target.text);
                return driver_->Click(*obj);
            },
            [&](const KeyCmd& c) -> Failure {
                // Down and Up run no frame themselves: the change shows in the next frame that
                // runs, and a key pressed with Down stays held across later commands until an Up.
                switch (c.action) {
                    case KeyAction::Down:
                        input.SetKey(c.key, true);
                        return {};
                    case KeyAction::Up:
                        input.SetKey(c.key, false);
                        return {};
                    case KeyAction::Tap:
                        break;
                }
                // A tap takes two frames, one with the key down and one with it up, so the game
                // sees both changes. Without the second frame, a following tap of the same key
                // would look like one long press.
                input.SetKey(c.key, true);
                if (Failure f = Frames(1)) return f;
                input.SetKey(c.key, false);
                return Frames(1);
            },
            [&](const AxisCmd& c) -> Failure {
                // Set once and left in place for the whole hold; giving nullopt afterwards removes
                // the override, which is not the same as holding the axis at 0.
                input.SetAxisOverride("Horizontal", c.h);
                input.SetAxisOverride("Vertical", c.v);
                return Hold(c.seconds, {}, [&] {
                    input.SetAxisOverride("Horizontal", std::nullopt);
                    input.SetAxisOverride("Vertical", std::nullopt);
                });
            },
            [&](const StickCmd& c) -> Failure {
                // The frame index goes along, so the driver can tell the first frame of the hold
                // from the later ones.
                Failure f = Frames(FramesFor(c.seconds), [&](long i) {
                    return driver_->HoldStick({c.h, c.v}, i);
                });
                // Comes before the failure is looked at, so the stick is let go on both paths.
                driver_->ReleaseStick();
                if (f) return f;
                // The finger lifts in a frame of its own, as a player's does.
                return Frames(1);
            },
            [&](const DragCmd& c) -> Failure {
                const Reading<GameDriver::DragStart> field = driver_->DragField();
                if (!field.value) return field.error;
                const Vec2 start = field.value->centre;
                // `dx` and `dy` are rates per second. With a scale of 1 and frames of 1/60 s, a
                // `dx` of 120 moves the pointer 2 per frame; over 0.5 s that is 30 frames and 29
                // moves, 58 in total.
                const float perFrame = field.value->scale * static_cast<float>(options_.dt);
                const Vec2 step{c.dx * perFrame, c.dy * perFrame};
                Vec2 pointer = start;
                // The pointer is placed before the button goes down, so the press lands on the
                // centre of the drag field and not wherever the pointer was last.
                input.SetMousePosition(pointer);
                input.SetMouseButton(0, true);
                Failure f = Frames(FramesFor(c.seconds), [&](long i) -> Failure {
                    // The button goes down on the first frame, which moves nothing.
                    if (i > 0) pointer += step;
                    input.SetMousePosition(pointer);
                    return {};
                });
                input.SetMouseButton(0, false);
                if (f) return f;
                return Frames(1);
            },
            [&](const TapCmd& c) -> Failure {
                const Vec2 screen = input.screenSize();
                // `x` and `y` are fractions of the screen: 0.5 on a screen 800 wide is 400.
                input.SetMousePosition({c.x * screen.x, c.y * screen.y});
                input.SetMouseButton(0, true);
                if (Failure f = Frames(1)) {
                    input.SetMouseButton(0, false);
                    return f;
                }
                input.SetMouseButton(0, false);
                return Frames(1);
            },
            [&](const TeleportCmd& c) -> Failure {
                GameObject* obj = nullptr;
                if (Failure f = FindOrFail(c.target, obj)) return f;
                return driver_->Teleport(*obj);
            },
            [&](const ApproachCmd& c) -> Failure {
                GameObject* obj = nullptr;
                if (Failure f = FindOrFail(c.target, obj)) return f;
                return driver_->Approach(*obj, c.distance);
            },
            [&](const LookCmd& c) -> Failure {
                GameObject* obj = nullptr;
                if (Failure f = FindOrFail(c.target, obj)) return f;
                return driver_->Look(*obj);
            },
            [&](const FollowCmd& c) -> Failure {
                return Hold(
                    c.seconds,
                    [&](long) -> Failure {
                        // Looked up anew for each frame, since the target may disappear or a
                        // nearest-object selector may switch to another object as the player
                        // moves. Losing it fails the command, and the steering is still released.
                        GameObject* obj = nullptr;
                        if (Failure f = FindOrFail(c.target, obj)) return f;
                        return driver_->FollowStep(*obj);
                    },
                    [&] { driver_->ReleaseSteering(); });
            },
            [&](const WalkCmd& c) -> Failure {
                // Carried from step to step for the length of the walk; WalkStep reports arrival
                // through it.
                GameDriver::WalkState state;
                const long limit = FramesFor(c.within);
                // A step is taken before the time is checked, so arriving on the very last one
                // still counts. With 2 s at 1/60 s there are up to 121 steps with 120 frames
                // between them.
                for (long i = 0;; ++i) {
                    GameObject* obj = nullptr;
                    Failure f = FindOrFail(c.target, obj);
                    if (!f) f = driver_->WalkStep(*obj, c.distance, i, state);
                    // `obj` may be used below because an empty `f` means that FindOrFail has set
                    // it.
                    if (!f && !state.arrived && i >= limit) {
                        const std::optional<Vec3> at = driver_->PlayerPosition();
                        f = at ? fmt::format(
                                     "not there after {} s; the player is at ({:.2f}, "
                                     "{:.2f}, {:.2f}), {:.2f} units away",
                                     c.within, at->x, at->y, at->z,
                                     glm::distance(*at, obj->transform().position()))
                               : fmt::format("not there after {} s", c.within);
                    }
                    if (f || state.arrived) {
                        // Every way out of the walk lets go of the stick first: arrival, failure
                        // and timeout here, the overall limit below.
                        driver_->ReleaseStick();
                        if (f) return f;
                        // The finger lifts in a frame of its own (none was down at frame 0).
                        return i > 0 ? Frames(1) : Failure{};
                    }
                    if (Failure g = Frames(1)) {
                        driver_->ReleaseStick();
                        return g;
                    }
                }
            },
            [&](const AdsCmd& c) -> Failure { return driver_->SetAds(c.format, c.outcome); },
            [&](const NetworkCmd& c) -> Failure { return driver_->SetNetwork(c.reachable); },
            [&](const LanguageCmd& c) -> Failure { return driver_->SetLanguage(c.name); },
            [&](const PlatformCmd& c) -> Failure { return driver_->SetPlatform(c.platform); },
            [&](const AppCmd& c) -> Failure { return driver_->SetAppPaused(c.paused); },
            [&](const IfCmd& c) -> Failure {
                const Eval e = Evaluate(c.check);
                // An undecidable condition fails the script rather than quietly skipping the
                // action.
                if (e.kind == Eval::Kind::Broken) return e.found;
                if (e.kind == Eval::Kind::Fails || !c.then) return {};
                // Going back through Exec gives the guarded action its own implicit start.
                return Exec(*c.then);
            },
        },
        a.v);
}

// Reads the game without running a frame, so `until` can call it between frames. Each branch also
// words what it found, which is what a failing command prints.
ScriptRunner::Eval ScriptRunner::Evaluate(const Check& check) {
    auto compareCount = [](const char* what, const std::string& name, const Reading<long>& r,
                           CompareOp op, long want) {
        // A count that cannot be read is Broken, not 0; otherwise a check for zero events would
        // pass for the wrong reason.
        if (!r.value) return Eval::Broken(r.error);
        const long n = *r.value;
        const std::string found = fmt::format("{} {} counted {} times", what, Quoted(name), n);
        return Compare(n, op, want) ? Eval::Holds(found) : Eval::Fails(found);
    };
    // Resolves a selector that must name one object: missing fails the check, ambiguous breaks it.
    auto one = [&](const Selector& s, GameObject*& out) -> std::optional<Eval> {
        const Resolution r = Find(s);
        if (r.status == Resolution::Status::Ambiguous) return Eval::Broken(r.message);
        // Merely fails, so `until` can wait for an object that has yet to appear. The comparison
        // is not reached, so even a "not equal" check fails on a missing object.
        if (!r.found()) return Eval::Fails(r.message);
        out = r.object;
        return std::nullopt;
    };
    Engine& engine = game_->engine();
    return std::visit(
        Overloaded{
            [&](const PrefCheck& c) -> Eval {
                const KeyStore& p = engine.prefs();
                // Read the value as the type it is stored with, so that an integer compares with
                // a float and a text found where a number is wanted is reported as such.
                const bool has = p.HasKey(c.key);
                // Asks twice with different defaults: the answers can agree only if the stored
                // value came back. An integer 7 gives 7 and 7, while a fallback to the default
                // gives 0 and then 1.
                const bool isInt = has && p.GetInt(c.key, 0) == p.GetInt(c.key, 1);
                const bool isFloat = has && !isInt && p.GetFloat(c.key, 0) == p.GetFloat(c.key, 1);
                // What is there but reads as neither kind of number is taken as text. For an
                // absent key all three flags are false, and the comparisons below use what the
                // store returns for it.
                const bool isText = has && !isInt && !isFloat;
                if (const auto* want = std::get_if<std::string>(&c.value)) {
                    // Wrong type fails whatever the operator is, so "not equal" to a text does not
                    // pass on a number.
                    if (has && !isText)
                        return Eval::Fails(fmt::format("pref {} holds the number {}", c.key,
                                                       isInt
                                                           ? fmt::format("{}", p.GetInt(c.key))
                                                           : fmt::format("{}", p.GetFloat(c.key))));
                    const std::string v = p.GetString(c.key);
                    const std::string found = fmt::format("pref {} is {}", c.key, Quoted(v));
                    return Compare(v, c.op, *want) ? Eval::Holds(found) : Eval::Fails(found);
                }
                if (isText)
                    return Eval::Fails(fmt::format("pref {} holds the text {}", c.key,
                                                   Quoted(p.GetString(c.key))));
                const bool wantInt = std::holds_alternative<int>(c.value);
                // Integers are compared as integers when the key holds one or is absent. A stored
                // float goes on to the comparison below, even against an integer.
                if (wantInt && !isFloat) {
                    const int v = p.GetInt(c.key);
                    const std::string found = fmt::format("pref {} is {}", c.key, v);
                    return Compare(v, c.op, std::get<int>(c.value)) ? Eval::Holds(found)
                                                                    : Eval::Fails(found);
                }
                // Double holds both int and float values exactly, so a stored integer 3 compares
                // with a wanted 2.5 as 3.0 against 2.5, and equal floats stay equal after
                // widening.
                const double v = isInt ? p.GetInt(c.key) : p.GetFloat(c.key);
                const double want = wantInt ? std::get<int>(c.value) : std::get<float>(c.value);
                const std::string found = fmt::format("pref {} is {}", c.key, v);
                return Compare(v, c.op, want) ? Eval::Holds(found) : Eval::Fails(found);
            },
            [&](const EventCheck& c) -> Eval {
                return compareCount("event", c.name, driver_->EventCount(c.name), c.op, c.count);
            },
            [&](const SoundCheck& c) -> Eval {
                return compareCount(c.heardOnly ? "heard" : "sound", c.clip,
                                    driver_->SoundCount(c.clip, c.heardOnly), c.op, c.count);
            },
            [&](const ActiveCheck& c) -> Eval {
                const Resolution r = Find(c.target);
                // Several inactive look-alikes agree that nothing of that name is active.
                if (r.status == Resolution::Status::Ambiguous &&
                    (!r.object || r.object->activeInHierarchy()))
                    return Eval::Broken(r.message);
                // A missing object counts as inactive, so a check for "inactive" holds when
                // nothing matches. Item, tag and type selectors consider active objects only, so
                // for them inactive and missing look the same.
                const bool active = r.object && r.object->activeInHierarchy();
                const std::string found =
                    !r.object
                        ? fmt::format("{} does not exist", c.target.text)
                        : fmt::format("{} is {}", c.target.text, active ? "active" : "inactive");
                return active == c.active ? Eval::Holds(found) : Eval::Fails(found);
            },
            [&](const StatusCheck& c) -> Eval {
                GameObject* obj = nullptr;
                if (auto e = one(c.target, obj)) return *e;
                const Reading<int> r = driver_->Status(*obj);
                // An object without a readable status fails the check instead of breaking it, so
                // `until` keeps trying.
                if (!r.value) return Eval::Fails(r.error);
                const int v = *r.value;
                const std::string found = fmt::format("status of {} is {}", c.target.text, v);
                return Compare(v, c.op, c.value) ? Eval::Holds(found) : Eval::Fails(found);
            },
            [&](const TextCheck& c) -> Eval {
                GameObject* obj = nullptr;
                if (auto e = one(c.target, obj)) return *e;
                const Reading<std::string> r = driver_->Text(*obj);
                if (!r.value) return Eval::Fails(r.error);
                const std::string& v = *r.value;
                const std::string found = fmt::format("text of {} is {}", c.target.text, Quoted(v));
                return Compare(v, c.op, c.text) ? Eval::Holds(found) : Eval::Fails(found);
            },
            [&](const SceneCheck& c) -> Eval {
                const Scene* s = engine.scenes().activeScene();
                // With no scene loaded, the comparison is still made, against an empty name.
                const std::string name = s ? s->name() : std::string();
                const std::string found =
                    s ? fmt::format("the active scene is {}", name) : "no scene is loaded";
                return Compare(name, c.op, c.name) ? Eval::Holds(found) : Eval::Fails(found);
            },
            [&](const TimeScaleCheck& c) -> Eval {
                // As a double, 0.1f is about 0.1000000015 and differs from 0.1, which is why both
                // sides are narrowed below.
                const double v = engine.time().timeScale;
                const std::string found = fmt::format("the time scale is {}", v);
                // Time scales are set from float literals; compare at float precision.
                const bool holds =
                    Compare(static_cast<float>(v), c.op, static_cast<float>(c.value));
                return holds ? Eval::Holds(found) : Eval::Fails(found);
            },
            [&](const AdShownCheck& c) -> Eval {
                const Reading<long> r = driver_->AdsShown(c.format);
                if (!r.value) return Eval::Broken(r.error);
                const std::string found =
                    fmt::format("{} {} ads were shown", *r.value, ToString(c.format));
                return Compare(*r.value, c.op, c.count) ? Eval::Holds(found) : Eval::Fails(found);
            },
            [&](const NearCheck& c) -> Eval {
                GameObject* a = nullptr;
                GameObject* b = nullptr;
                // Either object missing fails the check and either one ambiguous breaks it; the
                // first of the two is reported.
                if (auto e = one(c.a, a)) return *e;
                if (auto e = one(c.b, b)) return *e;
                const double d =
                    glm::distance(a->transform().position(), b->transform().position());
                const std::string found =
                    fmt::format("{} and {} are {:.3f} apart", c.a.text, c.b.text, d);
                // The limit is inclusive, and the distance is measured in three dimensions between
                // the objects' positions, not their edges.
                return d <= c.distance ? Eval::Holds(found) : Eval::Fails(found);
            },
        },
        check);
}

}  // namespace gw::play
