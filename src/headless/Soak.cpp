#include "headless/Soak.h"

#include <cxxabi.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>
#include <ostream>
#include <typeinfo>
#include <vector>

#include <fmt/format.h>

#include "engine/Button.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/OfflineAnalytics.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Sequence.h"
#include "engine/TweenEngine.h"
#include "headless/GameDriver.h"
#include "headless/ScriptParser.h"
#include "headless/ScriptRunner.h"
#include "headless/SelectorResolver.h"
#include "headless/Transcript.h"
#include "level/LevelBounds.h"
#include "level/Map2.h"
#include "mechanisms/SetBullet.h"
#include "scenes/Game.h"

namespace gw::play {

namespace {

std::string TypeName(const Component& c) {
    const char* raw = typeid(c).name();
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : raw;
}

const char* WaitName(WaitKind wait) {
    switch (wait) {
        case WaitKind::NextFrame:
            return "the next frame";
        case WaitKind::GameTime:
            return "game time";
        case WaitKind::RealTime:
            return "real time";
        case WaitKind::Until:
            return "a condition";
        case WaitKind::Sequence:
            return "another sequence";
        case WaitKind::None:
            break;
    }
    return "nothing";
}

long CountTree(const GameObject& obj) {
    long n = 1;
    for (const Transform* child : obj.transform().children()) n += CountTree(child->gameObject());
    return n;
}

// The keys the game reads, and the ones behind its keyboard axes.
constexpr std::array kKeys{KeyCode::W,          KeyCode::A,         KeyCode::S,
                           KeyCode::D,          KeyCode::Space,     KeyCode::Z,
                           KeyCode::UpArrow,    KeyCode::DownArrow, KeyCode::LeftArrow,
                           KeyCode::RightArrow, KeyCode::LeftShift, KeyCode::Escape,
                           KeyCode::Return};

// A player can always quit; a soak that quit would stop testing.
bool Excluded(const GameObject& button) {
    return button.name() == "Quit";
}

bool IsSelfOrAncestor(const GameObject& maybeAncestor, const GameObject* obj) {
    for (const GameObject* g = obj; g;
         g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
        if (g == &maybeAncestor) return true;
    return false;
}

std::string Preamble(const SoakOptions& o) {
    if (!o.point) return "start\nwait 1\n";
    const int p = *o.point;
    // The store as the game leaves it at that save point, entered through the menu's continue
    // (a new game for point 0).
    std::string s = fmt::format(
        "prefs PointLoadChapter {0}\nprefs PointSave {0}\nprefs CheckSave 0\nprefs Music 0\n"
        "ads appopen none\nstart\nuntil scene == MenuGame within 15\n",
        p);
    const char* button = p == 0 ? "StartGame" : "LoadGame";
    s += fmt::format("until active {0} within 2\nclick {0}\nuntil scene == Playing within 15\n",
                     button);
    return s;
}

class Monkey {
  public:
    Monkey(Game& game, const SoakOptions& options, std::ostream& out)
        : game_(game),
          options_(options),
          out_(out),
          driver_(game, resolver_, options.dt),
          rng_(options.seed * 0x9e3779b97f4a7c15ULL + 0x5eed) {}

    bool Run();

  private:
    Engine& engine() { return game_.engine(); }
    void Tick() {
        game_.Tick(static_cast<float>(options_.dt));
        ++frames_;
        if (engine().time().timeScale == 0) ++pausedFrames_;
        if (const std::optional<Vec3> at = driver_.PlayerPosition()) {
            if (lastPlayer_) walked_ += glm::length(*at - *lastPlayer_);
            lastPlayer_ = at;
            if (!spawnY_) spawnY_ = at->y;
            if (!fell_ && at->y < *spawnY_ - kFallDepth)
                fell_ = fmt::format(
                    "the player fell out of the world at {:.2f} s: ({:.1f}, {:.1f}, "
                    "{:.1f}), {:.0f} units below the start",
                    Seconds(), at->x, at->y, at->z, *spawnY_ - at->y);
            CheckBounds(*at);
        }
    }
    void CheckBounds(const Vec3& at);
    long FramesFor(double seconds) const {
        return std::max(1L, static_cast<long>(std::llround(seconds / options_.dt)));
    }
    double Seconds() const { return static_cast<double>(frames_) * options_.dt; }
    float Uniform(float lo, float hi) { return rng_.Range(lo, hi); }
    int Pick(int n) { return rng_.Range(0, n); }

    // One action, logged; `ActOnce` does it and names it.
    void Act();
    std::string ActOnce();
    bool Stick();
    bool Drag();
    bool TapButton();
    void TapAnywhere();
    void HoldKey();
    void HoldAxes();
    void Idle();
    void ReleaseAll();
    // Stops the input, lets the game settle and counts. A count of a paused game (time scale 0)
    // does not compare with one of a running game, since game-time waits stand still in it:
    // then there is no count (unless `evenPaused`), and the caller plays on.
    std::optional<SoakCounts> Settled(bool evenPaused = false);
    // A few actions after a count found the game paused, then another try.
    void PlayOn();

    Game& game_;
    const SoakOptions& options_;
    std::ostream& out_;
    SelectorResolver resolver_;
    GameDriver driver_;
    Random rng_;
    long frames_ = 0;
    std::map<std::string, long> actions_;
    std::map<std::string, long> buttons_;
    // How much of the run the game was paused, and how far the player went: a soak that spent
    // its time behind a popup or standing still tested little, and the summary says so.
    long pausedFrames_ = 0;
    double walked_ = 0;
    std::optional<Vec3> lastPlayer_;
    // No level of the game goes this far below where the player starts; beyond it the player
    // has left the level through a gap and falls for ever.
    static constexpr float kFallDepth = 50;
    std::optional<float> spawnY_;
    std::optional<std::string> fell_;
    // The first moment the player was outside every room of the level being played, and the
    // room it was last seen in there (where the way out starts).
    std::optional<std::string> outside_;
    std::string lastRoom_;
    const LevelBounds* lastBounds_ = nullptr;
    // How far past a room's box the player's feet may be: a doorway's width of wall.
    static constexpr float kBoundsMargin = 0.3f;
    // Seconds of game time the game's longest timed step waits (the speed boost's 15 s), and
    // so how long a higher count of sequences at the end may take to come down.
    static constexpr int kLongestWait = 20;
};

void Monkey::CheckBounds(const Vec3& at) {
    if (outside_) return;
    const LevelBounds* bounds = ActiveLevelBounds(engine());
    if (!bounds) return;
    if (bounds != lastBounds_) {
        lastBounds_ = bounds;
        lastRoom_.clear();
    }
    if (const LevelBounds::Room* room = bounds->RoomAt(at, kBoundsMargin)) {
        lastRoom_ = room->name;
        return;
    }
    outside_ = fmt::format(
        "the player left the level at {:.2f} s: ({:.1f}, {:.1f}, {:.1f}) is outside every room "
        "of {} (last inside: {})",
        Seconds(), at.x, at.y, at.z, bounds->gameObject().name(),
        lastRoom_.empty() ? "none" : lastRoom_);
}

bool Monkey::Stick() {
    const Vec2 value{Uniform(-1, 1), Uniform(-1, 1)};
    const long n = FramesFor(Uniform(0.3f, 3.0f));
    if (driver_.HoldStick(value, 0)) return false;
    Tick();
    for (long i = 1; i < n; ++i) {
        if (driver_.HoldStick(value, i)) break;
        Tick();
    }
    driver_.ReleaseStick();
    Tick();
    return true;
}

bool Monkey::Drag() {
    const Reading<GameDriver::DragStart> field = driver_.DragField();
    if (!field.value) return false;
    Input& input = engine().input();
    const Vec2 speed{Uniform(-600, 600), Uniform(-400, 400)};
    const Vec2 step = speed * field.value->scale * static_cast<float>(options_.dt);
    Vec2 pointer = field.value->centre;
    input.SetMousePosition(pointer);
    input.SetMouseButton(0, true);
    const long n = FramesFor(Uniform(0.2f, 1.5f));
    for (long i = 0; i < n; ++i) {
        if (i > 0) pointer += step;
        input.SetMousePosition(pointer);
        Tick();
    }
    input.SetMouseButton(0, false);
    Tick();
    return true;
}

bool Monkey::TapButton() {
    EventSystem& events = engine().ModuleOrCreate<EventSystem>();
    std::vector<std::pair<Vec2, const GameObject*>> targets;
    for (Button* b : engine().FindObjectsOfType<Button>()) {
        if (!b->isActiveAndEnabled() || !b->interactable() || Excluded(b->gameObject())) continue;
        RectTransform* rt = b->gameObject().GetComponent<RectTransform>();
        if (!rt) continue;
        const Vec2 at = rt->ScreenRect().center();
        // Only what a press there would reach: a button under a popup is not visible.
        if (!IsSelfOrAncestor(b->gameObject(), events.ElementAt(at))) continue;
        targets.emplace_back(at, &b->gameObject());
    }
    if (targets.empty()) return false;
    Input& input = engine().input();
    const auto& [at, button] = targets[static_cast<size_t>(Pick(static_cast<int>(targets.size())))];
    ++buttons_[button->name()];
    input.SetMousePosition(at);
    input.SetMouseButton(0, true);
    Tick();
    input.SetMouseButton(0, false);
    Tick();
    return true;
}

void Monkey::TapAnywhere() {
    Input& input = engine().input();
    const Vec2 screen = input.screenSize();
    const Vec2 at{Uniform(0, 1) * screen.x, Uniform(0, 1) * screen.y};
    // Never on the menu's quit button: a tap there would end the run, not test it.
    if (const GameObject* hit = engine().ModuleOrCreate<EventSystem>().ElementAt(at))
        for (const GameObject* g = hit; g;
             g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
            if (g->GetComponent<Button>() && Excluded(*g)) return;
    input.SetMousePosition(at);
    input.SetMouseButton(0, true);
    Tick();
    input.SetMouseButton(0, false);
    Tick();
}

void Monkey::HoldKey() {
    Input& input = engine().input();
    const KeyCode key = kKeys[static_cast<size_t>(Pick(static_cast<int>(kKeys.size())))];
    input.SetKey(key, true);
    const long n = FramesFor(Uniform(0.02f, 1.5f));
    for (long i = 0; i < n; ++i) Tick();
    input.SetKey(key, false);
    Tick();
}

void Monkey::HoldAxes() {
    Input& input = engine().input();
    input.SetAxisOverride("Horizontal", Uniform(-1, 1));
    input.SetAxisOverride("Vertical", Uniform(-1, 1));
    const long n = FramesFor(Uniform(0.3f, 3.0f));
    for (long i = 0; i < n; ++i) Tick();
    input.SetAxisOverride("Horizontal", std::nullopt);
    input.SetAxisOverride("Vertical", std::nullopt);
    Tick();
}

void Monkey::Idle() {
    const long n = FramesFor(Uniform(0.1f, 2.0f));
    for (long i = 0; i < n; ++i) Tick();
}

void Monkey::Act() {
    const std::string kind = ActOnce();
    ++actions_[kind];
    if (options_.afterAction) options_.afterAction(game_);
    if (!options_.trace) return;
    const std::optional<Vec3> at = driver_.PlayerPosition();
    const Scene* scene = engine().scenes().activeScene();
    out_ << fmt::format(
        "{:8.2f} {:<6} {:<8} player {}\n", Seconds(), kind, scene ? scene->name() : "-",
        at ? fmt::format("({:.1f}, {:.1f}, {:.1f})", at->x, at->y, at->z) : std::string("none"));
}

std::string Monkey::ActOnce() {
    // Weights: mostly moving and looking, often a button, now and then the rest.
    const int roll = Pick(100);
    if (roll < 25) {
        if (Stick()) return "stick";
    } else if (roll < 40) {
        if (Drag()) return "drag";
    } else if (roll < 65) {
        if (TapButton()) return "button";
    } else if (roll < 72) {
        TapAnywhere();
        return "tap";
    } else if (roll < 82) {
        HoldKey();
        return "key";
    } else if (roll < 92) {
        HoldAxes();
        return "axes";
    }
    Idle();
    return "idle";
}

void Monkey::ReleaseAll() {
    Input& input = engine().input();
    input.SetMouseButton(0, false);
    for (const KeyCode k : kKeys) input.SetKey(k, false);
    input.SetAxisOverride("Horizontal", std::nullopt);
    input.SetAxisOverride("Vertical", std::nullopt);
}

std::optional<SoakCounts> Monkey::Settled(bool evenPaused) {
    ReleaseAll();
    const long n = FramesFor(options_.settleSeconds);
    for (long i = 0; i < n; ++i) Tick();
    if (engine().time().timeScale == 0 && !evenPaused) return std::nullopt;
    return CountForSoak(game_);
}

void Monkey::PlayOn() {
    constexpr int kActions = 8;
    for (int i = 0; i < kActions; ++i) Act();
}

bool Monkey::Run() {
    const double duration = options_.minutes * 60;
    // However the scene changes, a run ends within this much simulated time.
    const double hardEnd = duration * 2 + options_.warmupSeconds * 4 + 60;
    const SceneManager& scenes = engine().scenes();
    std::optional<SoakCounts> baseline;
    std::optional<SoakCounts> end;
    std::string baselineScene;
    int baselineLoad = -1;
    double loadedAt = 0;
    int lastLoad = scenes.loadCount();
    int loads = 0;
    for (;;) {
        if (scenes.loadCount() != lastLoad) {
            lastLoad = scenes.loadCount();
            loadedAt = Seconds();
            ++loads;
        }
        const bool warm = Seconds() - loadedAt >= options_.warmupSeconds;
        const bool late = Seconds() >= hardEnd;
        if (warm && baselineLoad != lastLoad && !late) {
            if (std::optional<SoakCounts> counts = Settled()) {
                baseline = counts;
                baselineLoad = lastLoad;
                baselineScene = scenes.activeScene() ? scenes.activeScene()->name() : "";
            } else {
                PlayOn();
            }
        } else if ((Seconds() >= duration && baselineLoad == lastLoad &&
                    Seconds() - loadedAt >= options_.warmupSeconds * 2) ||
                   late) {
            // The end, once the scene of the last baseline has been played a while since.
            if ((end = Settled(late))) break;
            PlayOn();
        } else {
            Act();
        }
        if (game_.services().platform().quitRequested()) {
            out_ << "FAIL the game asked to quit during the soak\n";
            return false;
        }
    }
    // A sequence started just before the end may still wait out its time: a leak is one that
    // never ends, so a higher count gets a while longer to come down.
    if (baseline && end->sequences > baseline->sequences && !end->paused) {
        const long step = FramesFor(1);
        for (int second = 0; second < kLongestWait && end->sequences > baseline->sequences;
             ++second) {
            for (long i = 0; i < step; ++i) Tick();
            end = CountForSoak(game_);
        }
    }
    const bool sameScene = baselineLoad == scenes.loadCount();

    std::string summary;
    for (const auto& [kind, count] : actions_) summary += fmt::format(" {}={}", kind, count);
    out_ << fmt::format("soak: {:.0f} s simulated, {} scene loads, actions:{}\n", Seconds(), loads,
                        summary);
    std::string pressed;
    for (const auto& [name, count] : buttons_) pressed += fmt::format(" {}={}", name, count);
    const long events = game_.services().offlineAnalytics()
                            ? game_.services().offlineAnalytics()->events().size()
                            : 0;
    out_ << fmt::format(
        "  paused {:.0f} s, the player walked {:.0f} units, {} analytics events, buttons:{}\n",
        static_cast<double>(pausedFrames_) * options_.dt, walked_, events, pressed);
    bool ok = true;
    if (outside_) {
        out_ << fmt::format("FAIL {}\n", *outside_);
        ok = false;
    }
    if (fell_) {
        out_ << fmt::format("FAIL {}\n", *fell_);
        ok = false;
    }
    if (!baseline || !sameScene) {
        out_ << "FAIL no baseline in the last scene: it kept changing until the run's limit\n";
        return false;
    }
    auto line = [&](const char* what, long before, long after) {
        out_ << fmt::format("  {:<26} {:>7} -> {:>7}\n", what, before, after);
    };
    out_ << fmt::format("counts in {} (after warm-up -> at the end):\n", baselineScene);
    line("objects", baseline->objects, end->objects);
    line("  added by the game's rules", baseline->ruled, end->ruled);
    line("running sequences", baseline->sequences, end->sequences);
    line("tweens", baseline->tweens, end->tweens);
    line("paused (time scale 0)", baseline->paused, end->paused);
    if (end->unruled() > baseline->unruled()) {
        out_ << fmt::format("FAIL {} more objects than the game's rules account for\n",
                            end->unruled() - baseline->unruled());
        ok = false;
    }
    if (end->sequences > baseline->sequences) {
        out_ << fmt::format("FAIL {} more running sequences\n",
                            end->sequences - baseline->sequences);
        for (const auto& [owner, count] : end->sequenceOwners) {
            const auto before = baseline->sequenceOwners.find(owner);
            const long was = before == baseline->sequenceOwners.end() ? 0 : before->second;
            if (count > was) out_ << fmt::format("  {}: {} -> {}\n", owner, was, count);
        }
        ok = false;
    }
    if (end->tweens > baseline->tweens) {
        out_ << fmt::format("FAIL {} more tweens\n", end->tweens - baseline->tweens);
        ok = false;
    }
    return ok;
}

}  // namespace

SoakCounts CountForSoak(Game& game) {
    Engine& engine = game.engine();
    SoakCounts c;
    const SceneManager& scenes = engine.scenes();
    auto countScene = [&](const Scene& s) {
        for (const auto& root : s.roots()) c.objects += CountTree(*root);
    };
    if (const Scene* active = scenes.activeScene()) countScene(*active);
    countScene(scenes.persistentScene());
    // A book per shelf placement: each placed book lives under the shelf.
    for (const Map2* map : engine.FindObjectsOfType<Map2>(true))
        if (map->GiaSach)
            for (const Transform* child : map->GiaSach->children())
                c.ruled += CountTree(child->gameObject());
    // A bullet per shot of the balloon gallery: the gun makes each from its template (marked
    // with a `SetBullet`), and a fired one stays, switched off, where it ended (in the balloon it
    // struck, or loose in the scene).
    for (const SetBullet* bullet : engine.FindObjectsOfType<SetBullet>(true))
        c.ruled += CountTree(bullet->gameObject());
    c.paused = engine.time().timeScale == 0;
    c.sequences = engine.sequences().RunningCount();
    engine.sequences().ForEachRunning([&](const SequenceState& seq) {
        if (seq.owner)
            ++c.sequenceOwners[fmt::format("{} ({}), waiting for {}",
                                           seq.owner->gameObject().name(), TypeName(*seq.owner),
                                           WaitName(seq.wait))];
    });
    if (const TweenEngine* tweens = engine.GetModule<TweenEngine>())
        c.tweens = tweens->activeCount();
    return c;
}

Soak::Soak(SoakOptions options, std::ostream& out) : options_(std::move(options)), out_(out) {}

bool Soak::Run() {
    RunOptions run;
    run.seed = options_.seed;
    run.dt = options_.dt;
    run.walkableTiles = options_.walkableTiles;
    run.walkableTilesUse = options_.walkableTilesUse;
    if (!options_.point) run.startScene = "Sandbox";
    // The preamble's own limit; the soak runs after it, outside the script.
    run.limitSeconds = 120;
    const std::string name =
        options_.point ? fmt::format("soak-point-{}", *options_.point) : "soak-sandbox";
    ParseResult parsed = ParseScript(Preamble(options_), name);
    if (!parsed.ok()) {
        PrintParseErrors(out_, name, parsed);
        return false;
    }
    ScriptRunner runner(run, out_);
    bool reached = false;
    bool ok = false;
    runner.onFinished = [&](Game& game, bool) {
        reached = true;
        try {
            Monkey monkey(game, options_, out_);
            ok = monkey.Run();
        } catch (const std::exception& e) {
            out_ << fmt::format("FAIL the game threw during the soak: {}\n", e.what());
            ok = false;
        }
    };
    const bool played = runner.Play(parsed.script);
    if (!played || !reached) {
        out_ << fmt::format("FAIL {}: the soak's start was not reached\n", name);
        return false;
    }
    out_ << fmt::format("{} {}\n", ok ? "PASS" : "FAIL", name);
    return ok;
}

}  // namespace gw::play
