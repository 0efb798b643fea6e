#include "headless/Soak.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <exception>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "boot/ConstName.h"
#include "enemies/RandomMovement.h"
#include "engine/core/KeyStore.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Sequence.h"
#include "engine/input/Input.h"
#include "engine/motion/TweenEngine.h"
#include "engine/platform/Platform.h"
#include "engine/services/offline/OfflineAdMediation.h"
#include "engine/services/offline/OfflineAnalytics.h"
#include "engine/services/offline/OfflineAppOpenAds.h"
#include "engine/services/offline/OfflineConsent.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "headless/GameDriver.h"
#include "headless/ScriptParser.h"
#include "headless/ScriptRunner.h"
#include "headless/SelectorResolver.h"
#include "headless/Transcript.h"
#include "level/LevelBounds.h"
#include "level/Map2.h"
#include "mechanisms/SetBullet.h"
#include "scenes/Game.h"
#include "ui/PopUpmanager.h"
#include "ui/UiManager.h"

namespace gw::play {

namespace {

std::string_view TypeName(const Component& c) {
    return c.componentType().name;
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
        const bool stopped = engine().time().timeScale == 0;
        if (stopped) ++pausedFrames_;
        WatchFreeze(stopped);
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
    // Where a press at a button's centre lands on it (it is shown, enabled and not covered).
    std::optional<Vec2> PressPoint(const Button& button);
    // A button under `screen` that a press reaches.
    bool PressReaches(const GameObject* screen);
    // The screen shown that can set a stopped game going again, if any.
    std::optional<std::string> ResumeScreen();
    void WatchFreeze(bool stopped);
    std::string FreezeReport();
    std::string Where();
    // Notes what the monkey did and when it began, for a freeze's report.
    void Note(double at, std::string what);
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
    // Stops the input, lets the game settle and counts (the end's count when `atEnd`). The counts
    // say whether the game was paused (time scale 0): those of a paused game do not compare with
    // a running game's, since game-time waits stand still in it, and the caller plays on. There
    // is no count when a scene load (one the last action started) landed while the game settled:
    // that scene starts its baseline over.
    struct Settle {
        std::optional<SoakCounts> counts;
        bool loaded = false;
    };
    Settle Settled(bool atEnd);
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
    // What the action under way did (its button, key, offset...), and the last actions done.
    std::string detail_;
    struct Done {
        double at;
        std::string what;
    };
    std::deque<Done> done_;
    static constexpr std::size_t kKeptDone = 64;
    // Since when the game's time has stood, how much of that with no screen shown that can
    // resume it, the screens that were shown meanwhile, and the report once it is too much.
    std::optional<double> stoppedSince_;
    double bareSeconds_ = 0;
    std::set<std::string> shownMeanwhile_;
    std::optional<std::string> frozen_;
    static constexpr double kFreezeSeconds = 30;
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
    // so how long a higher count of sequences or tweens at the end may take to come down.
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
    detail_ = fmt::format("the joystick at ({:.2f}, {:.2f}) for {:.2f} s", value.x, value.y,
                          static_cast<double>(n) * options_.dt);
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
    detail_ = fmt::format("a drag on the look field at ({:.0f}, {:.0f}) px/s for {:.2f} s", speed.x,
                          speed.y, static_cast<double>(n) * options_.dt);
    for (long i = 0; i < n; ++i) {
        if (i > 0) pointer += step;
        input.SetMousePosition(pointer);
        Tick();
    }
    input.SetMouseButton(0, false);
    Tick();
    return true;
}

std::optional<Vec2> Monkey::PressPoint(const Button& b) {
    if (!b.isActiveAndEnabled() || !b.interactable()) return std::nullopt;
    RectTransform* rt = b.gameObject().GetComponent<RectTransform>();
    if (!rt) return std::nullopt;
    const Vec2 at = rt->ScreenRect().center();
    // Only what a press there would reach: a button under a popup is not visible.
    if (!IsSelfOrAncestor(b.gameObject(), engine().ModuleOrCreate<EventSystem>().ElementAt(at)))
        return std::nullopt;
    return at;
}

bool Monkey::TapButton() {
    std::vector<std::pair<Vec2, const GameObject*>> targets;
    for (Button* b : engine().FindObjectsOfType<Button>()) {
        if (Excluded(b->gameObject())) continue;
        if (const std::optional<Vec2> at = PressPoint(*b))
            targets.emplace_back(*at, &b->gameObject());
    }
    if (targets.empty()) return false;
    Input& input = engine().input();
    const auto& [at, button] = targets[static_cast<size_t>(Pick(static_cast<int>(targets.size())))];
    ++buttons_[button->name()];
    detail_ = fmt::format("a press on the button {}", button->name());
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
    const GameObject* hit = engine().ModuleOrCreate<EventSystem>().ElementAt(at);
    detail_ = fmt::format("a tap at ({:.0f}, {:.0f}) on {}", at.x, at.y,
                          hit ? hit->name() : std::string("nothing"));
    // Never on the menu's quit button: a tap there would end the run, not test it.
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
    detail_ = fmt::format("the key {} held for {:.2f} s", KeyName(key),
                          static_cast<double>(n) * options_.dt);
    for (long i = 0; i < n; ++i) Tick();
    input.SetKey(key, false);
    Tick();
}

void Monkey::HoldAxes() {
    Input& input = engine().input();
    const float horizontal = Uniform(-1, 1);
    const float vertical = Uniform(-1, 1);
    input.SetAxisOverride("Horizontal", horizontal);
    input.SetAxisOverride("Vertical", vertical);
    const long n = FramesFor(Uniform(0.3f, 3.0f));
    detail_ = fmt::format("the keyboard axes at ({:.2f}, {:.2f}) for {:.2f} s", horizontal,
                          vertical, static_cast<double>(n) * options_.dt);
    for (long i = 0; i < n; ++i) Tick();
    input.SetAxisOverride("Horizontal", std::nullopt);
    input.SetAxisOverride("Vertical", std::nullopt);
    Tick();
}

void Monkey::Idle() {
    const long n = FramesFor(Uniform(0.1f, 2.0f));
    detail_ = fmt::format("nothing for {:.2f} s", static_cast<double>(n) * options_.dt);
    for (long i = 0; i < n; ++i) Tick();
}

void Monkey::Act() {
    const double began = Seconds();
    detail_.clear();
    const std::string kind = ActOnce();
    ++actions_[kind];
    Note(began, detail_.empty() ? kind : detail_);
    if (options_.afterAction) options_.afterAction(game_);
    if (!options_.trace) return;
    const std::optional<Vec3> at = driver_.PlayerPosition();
    const Scene* scene = engine().scenes().activeScene();
    out_ << fmt::format(
        "{:8.2f} {:<6} {:<8} player {}: {}\n", Seconds(), kind, scene ? scene->name() : "-",
        at ? fmt::format("({:.1f}, {:.1f}, {:.1f})", at->x, at->y, at->z) : std::string("none"),
        done_.back().what);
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

void Monkey::Note(double at, std::string what) {
    done_.push_back({at, std::move(what)});
    if (done_.size() > kKeptDone) done_.pop_front();
}

bool Monkey::PressReaches(const GameObject* screen) {
    if (!screen || !screen->activeInHierarchy()) return false;
    for (const Button* b : screen->GetComponentsInChildren<Button>())
        if (PressPoint(*b)) return true;
    return false;
}

std::optional<std::string> Monkey::ResumeScreen() {
    // An advertisement or the consent form covers the game and ends by itself or at the player's
    // answer, and whoever showed it sets the game going again.
    Services& services = game_.services();
    if (const OfflineAdMediation* ads = services.offlineAds(); ads && ads->showing())
        return fmt::format("an advertisement ({})", ToString(*ads->showing()));
    if (const OfflineAppOpenAds* open = services.offlineAppOpenAds(); open && open->showing())
        return "an app-open advertisement";
    if (const OfflineConsent* consent = services.offlineConsent();
        consent && consent->formShowing())
        return "the consent form";
    // The game's own screens that set it going again: the pause screen's continue, a reward
    // popup's close and video, the rating popup's answers; each only with a button a press
    // reaches.
    if (const UiManager* ui = UiManager::ins) {
        if (PressReaches(ui->UiPauseGame)) return "the pause screen";
        if (PressReaches(ui->PopUpRate)) return "the rating popup";
    }
    if (const PopUpmanager* popUps = PopUpmanager::Instance;
        popUps && PressReaches(popUps->Container))
        return "a reward popup";
    return std::nullopt;
}

void Monkey::WatchFreeze(bool stopped) {
    if (frozen_) return;
    if (!stopped) {
        stoppedSince_.reset();
        bareSeconds_ = 0;
        shownMeanwhile_.clear();
        return;
    }
    // The frame just played stood still: its start is when the time stopped.
    if (!stoppedSince_) stoppedSince_ = Seconds() - options_.dt;
    // A screen that can resume the game holds the count while it is shown; one that came and
    // went without resuming it (an advertisement after which the time still stands) does not
    // start it over.
    if (std::optional<std::string> screen = ResumeScreen()) {
        shownMeanwhile_.insert(std::move(*screen));
        return;
    }
    bareSeconds_ += options_.dt;
    if (bareSeconds_ > kFreezeSeconds) frozen_ = FreezeReport();
}

std::string Monkey::Where() {
    const Scene* scene = engine().scenes().activeScene();
    const std::optional<Vec3> at = driver_.PlayerPosition();
    KeyStore& prefs = engine().prefs();
    return fmt::format("{}, save point {} (chapter from {}), the player {}",
                       scene ? scene->name() : "no scene", prefs.GetInt(ConstName::PointSave, 0),
                       prefs.GetInt(ConstName::PointLoadChapter, 0),
                       at ? fmt::format("at ({:.1f}, {:.1f}, {:.1f})", at->x, at->y, at->z)
                          : std::string("not shown"));
}

std::string Monkey::FreezeReport() {
    const double since = *stoppedSince_;
    std::string report = fmt::format(
        "the game froze at {:.2f} s: time scale 0 from then to {:.2f} s, {:.0f} s of it with no "
        "pause screen, popup, advertisement or other screen shown that can resume it\n"
        "  where it stands: {}\n",
        since, Seconds(), kFreezeSeconds, Where());
    // The last things done before the time stopped, the latest first.
    std::vector<const Done*> before;
    for (auto it = done_.rbegin(); it != done_.rend() && before.size() < 3; ++it)
        if (it->at <= since) before.push_back(&*it);
    report += "  last done:";
    if (before.empty()) report += " nothing yet";
    for (size_t i = 0; i < before.size(); ++i)
        report +=
            fmt::format("{} {} at {:.2f} s", i == 0 ? "" : ";", before[i]->what, before[i]->at);
    if (!shownMeanwhile_.empty()) {
        report += "\n  shown meanwhile, without the game going on:";
        for (const std::string& screen : shownMeanwhile_) report += " " + screen + ";";
        report.pop_back();
    }
    report += "\n  a press reaches:";
    std::set<std::string> reached;
    for (const Button* b : engine().FindObjectsOfType<Button>())
        if (PressPoint(*b)) reached.insert(b->gameObject().name());
    if (reached.empty()) report += " no button";
    for (const std::string& name : reached) report += " " + name;
    return report;
}

Monkey::Settle Monkey::Settled(bool atEnd) {
    ReleaseAll();
    if (options_.beforeSettle) options_.beforeSettle(game_, atEnd);
    const double at = Seconds();
    const int load = engine().scenes().loadCount();
    const long n = FramesFor(options_.settleSeconds);
    for (long i = 0; i < n && !frozen_; ++i) Tick();
    Note(at, fmt::format("no input for {:.0f} s, to count", options_.settleSeconds));
    if (engine().scenes().loadCount() != load) return {.counts = std::nullopt, .loaded = true};
    return {.counts = CountForSoak(game_)};
}

void Monkey::PlayOn() {
    constexpr int kActions = 8;
    for (int i = 0; i < kActions && !frozen_; ++i) Act();
}

bool Monkey::Run() {
    const double duration = options_.minutes * 60;
    // However the scene changes, a run ends within this much simulated time; once past it, a
    // load that lands in the last settle gets its scene's warm-up and a count once more.
    double hardEnd = duration * 2 + options_.warmupSeconds * 4 + 60;
    bool extended = false;
    const SceneManager& scenes = engine().scenes();
    std::optional<SoakCounts> baseline;
    std::optional<SoakCounts> end;
    std::string baselineScene;
    int baselineLoad = -1;
    double loadedAt = 0;
    int lastLoad = scenes.loadCount();
    int loads = 0;
    // The counts tried in the scene loaded last for its baseline, how many found the game paused,
    // and since when every count (baseline or end) has found it paused (negative: the last did
    // not).
    int tries = 0;
    int pausedTries = 0;
    double firstTry = 0;
    double pausedSince = -1;
    auto tried = [&](const SoakCounts& c, double at) {
        if (!c.paused)
            pausedSince = -1;
        else if (pausedSince < 0)
            pausedSince = at;
    };
    bool changing = false;  // a load landed in the last settle past the run's limit
    for (;;) {
        if (frozen_) break;
        if (scenes.loadCount() != lastLoad) {
            lastLoad = scenes.loadCount();
            loadedAt = Seconds();
            ++loads;
            tries = pausedTries = 0;
            pausedSince = -1;
        }
        const bool warm = Seconds() - loadedAt >= options_.warmupSeconds;
        const bool late = Seconds() >= hardEnd;
        const double at = Seconds();
        if (warm && baselineLoad != lastLoad && !late) {
            Settle s = Settled(false);
            if (s.counts) {
                if (tries++ == 0) firstTry = at;
                tried(*s.counts, at);
                if (s.counts->paused) {
                    ++pausedTries;
                    PlayOn();
                } else {
                    baseline = s.counts;
                    baselineLoad = lastLoad;
                    baselineScene = scenes.activeScene() ? scenes.activeScene()->name() : "";
                }
            }
        } else if ((Seconds() >= duration && baselineLoad == lastLoad &&
                    Seconds() - loadedAt >= options_.warmupSeconds * 2) ||
                   late) {
            // The end, once the scene of the last baseline has been played a while since.
            Settle s = Settled(true);
            if (s.loaded) {
                if (!late) continue;
                if (!extended) {
                    extended = true;
                    hardEnd =
                        Seconds() + options_.warmupSeconds * 2 + options_.settleSeconds * 2 + 30;
                    continue;
                }
                changing = true;
                break;
            }
            if (s.counts) tried(*s.counts, at);
            if (s.counts && (!s.counts->paused || late)) {
                end = s.counts;
                break;
            }
            PlayOn();
        } else {
            Act();
        }
        if (game_.services().platform().quitRequested()) {
            out_ << "FAIL the game asked to quit during the soak\n";
            return false;
        }
    }
    // A sequence or tween started just before the end may still wait out its time (the speed
    // boost's 15 s), and a cycle that lasts (a charging buffalo's aim, then its dash) always has
    // one or the other under way: a leak is one that never ends, so a higher count gets a while
    // longer to come down, each kind at its lowest over every frame of that while.
    if (baseline && end && !end->paused) {
        SoakCounts fewestSequences = *end;
        SoakCounts fewestTweens = *end;
        const auto higher = [&] {
            return fewestSequences.growingSequences() > baseline->growingSequences() ||
                   fewestTweens.growingTweens() > baseline->growingTweens();
        };
        for (long i = 0, n = FramesFor(kLongestWait); i < n && higher() && !frozen_; ++i) {
            Tick();
            const SoakCounts now = CountForSoak(game_);
            if (now.growingSequences() < fewestSequences.growingSequences()) fewestSequences = now;
            if (now.growingTweens() < fewestTweens.growingTweens()) fewestTweens = now;
        }
        end->sequences = fewestSequences.sequences;
        end->lastingSequences = fewestSequences.lastingSequences;
        end->sequenceOwners = fewestSequences.sequenceOwners;
        end->tweens = fewestTweens.tweens;
        end->lastingTweens = fewestTweens.lastingTweens;
        end->tweenOwners = fewestTweens.tweenOwners;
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
    if (frozen_) {
        out_ << fmt::format("FAIL {}", *frozen_);
        if (!frozen_->ends_with('\n')) out_ << '\n';
        return false;
    }
    const std::string scene = scenes.activeScene() ? scenes.activeScene()->name() : "no scene";
    const auto behind = [this] {
        const std::optional<std::string> screen = ResumeScreen();
        return screen ? fmt::format(", behind {}", *screen) : std::string();
    };
    // Paused at every count for a long while, to the run's limit: whatever screen it stands
    // behind never lets the game go on (a freeze without a screen has failed above). Either the
    // end's counts found it paused, or the last scene never had a baseline as every count tried
    // for it found the game paused.
    const bool noBaseline = !baseline || !sameScene || !end;
    const double stuckSince = end && end->paused ? pausedSince
                              : noBaseline && !changing && tries > 0 && pausedTries == tries
                                  ? firstTry
                                  : -1;
    if (stuckSince >= 0 && Seconds() - stuckSince >= kFreezeSeconds) {
        out_ << fmt::format(
            "FAIL the game is stuck: paused (time scale 0) at every count from {:.2f} s to the "
            "run's limit at {:.2f} s{}, so its counts could not be taken in a running game\n"
            "  where: {}\n",
            stuckSince, Seconds(), behind(), Where());
        return false;
    }
    if (noBaseline) {
        out_ << fmt::format(
            "FAIL the scenes kept changing to the run's limit: {} loads, the last at {:.2f} s "
            "({}), so the last scene never had its warm-up, play and counts\n",
            loads, loadedAt, scene);
        return false;
    }
    auto line = [&](const char* what, long before, long after) {
        out_ << fmt::format("  {:<26} {:>7} -> {:>7}\n", what, before, after);
    };
    out_ << fmt::format("counts in {} (after warm-up -> at the end):\n", baselineScene);
    line("objects", baseline->objects, end->objects);
    line("  added by the game's rules", baseline->ruled, end->ruled);
    line("running sequences", baseline->sequences, end->sequences);
    line("  of states that last", baseline->lastingSequences, end->lastingSequences);
    line("tweens", baseline->tweens, end->tweens);
    line("  endless, one per target", baseline->lastingTweens, end->lastingTweens);
    line("paused (time scale 0)", baseline->paused, end->paused);
    const auto grown = [&](const std::map<std::string, long>& was,
                           const std::map<std::string, long>& is) {
        for (const auto& [owner, count] : is) {
            const auto before = was.find(owner);
            const long old = before == was.end() ? 0 : before->second;
            if (count > old) out_ << fmt::format("  {}: {} -> {}\n", owner, old, count);
        }
    };
    if (end->unruled() > baseline->unruled()) {
        out_ << fmt::format("FAIL {} more objects than the game's rules account for\n",
                            end->unruled() - baseline->unruled());
        ok = false;
    }
    if (end->growingSequences() > baseline->growingSequences()) {
        out_ << fmt::format("FAIL {} more running sequences\n",
                            end->growingSequences() - baseline->growingSequences());
        grown(baseline->sequenceOwners, end->sequenceOwners);
        ok = false;
    }
    if (end->growingTweens() > baseline->growingTweens()) {
        out_ << fmt::format("FAIL {} more tweens\n",
                            end->growingTweens() - baseline->growingTweens());
        grown(baseline->tweenOwners, end->tweenOwners);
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
    // Chapter two's library robot mumbles for as long as it patrols: one loop per patrolling
    // robot, however long the patrol lasts.
    for (const RandomMovement* robot : engine.FindObjectsOfType<RandomMovement>(true))
        if (robot->RunAudio.running()) ++c.lastingSequences;
    if (const TweenEngine* tweens = engine.GetModule<TweenEngine>()) {
        c.tweens = tweens->activeCount();
        // An endless tween (the finale's alarm lights, an item's glow) is a state of what it
        // changes; a second one on the same thing is not.
        std::set<const void*> endless;
        tweens->ForEachActive([&](const TweenEngine::Info& t) {
            if (t.endless) endless.insert(t.target);
            ++c.tweenOwners[fmt::format("{}{}", t.holder ? t.holder->name() : "(no object)",
                                        t.endless ? ", endless" : "")];
        });
        c.lastingTweens = static_cast<long>(endless.size());
    }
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
