#pragma once
// A playtest script, parsed: one command per line, each remembering the line it came from so a
// failure can point at it. The syntax is documented in docs/playtests.md; chapter playthroughs,
// CI and outside acceptance checks rely on it, so it only ever grows.

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/input/Input.h"
#include "mechanisms/IdItem.h"

namespace gw::play {

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };
const char* ToString(CompareOp op);

template <class T>
bool Compare(const T& a, CompareOp op, const T& b) {
    switch (op) {
        case CompareOp::Eq:
            return a == b;
        case CompareOp::Ne:
            return !(a == b);
        case CompareOp::Lt:
            return a < b;
        case CompareOp::Le:
            return a <= b;
        case CompareOp::Gt:
            return a > b;
        case CompareOp::Ge:
            return a >= b;
    }
    return false;
}

// Names one object of the loaded scenes.
struct Selector {
    enum class Kind {
        Path,  // names separated by '/', each a descendant of the one before
        Item,  // item:KIND, the nearest active item of that kind
        Tag,   // tag:TAG[:SUFFIX], the nearest active object with that tag (and name suffix)
        Type,  // type:CLASS, the first active object carrying a component of that class
    };
    Kind kind = Kind::Path;
    std::vector<std::string> path;
    gw::IdItem item = gw::IdItem::Card;
    std::string tag;
    std::string suffix;
    std::string typeName;
    // As written in the script, for messages.
    std::string text;
};

// A stored value as written: an integer, a number with a '.', or a quoted text.
using PrefValue = std::variant<int, float, std::string>;
std::string ToString(const PrefValue& v);

struct PrefCheck {
    std::string key;
    CompareOp op = CompareOp::Eq;
    PrefValue value;
};
struct EventCheck {
    std::string name;
    CompareOp op = CompareOp::Ge;
    long count = 1;
};
struct ActiveCheck {
    Selector target;
    bool active = true;  // false: the `inactive` check
};
struct StatusCheck {
    Selector target;
    CompareOp op = CompareOp::Eq;
    int value = 0;
};
struct TextCheck {
    Selector target;
    CompareOp op = CompareOp::Eq;  // == or !=
    std::string text;
};
struct SceneCheck {
    CompareOp op = CompareOp::Eq;  // == or !=
    std::string name;
};
struct TimeScaleCheck {
    CompareOp op = CompareOp::Eq;
    double value = 0;
};
struct SoundCheck {
    std::string clip;
    CompareOp op = CompareOp::Ge;
    long count = 1;
    bool heardOnly = false;  // the `heard` check: plays neither muted nor at volume 0
};
struct NearCheck {
    Selector a;
    Selector b;
    double distance = 0;
};
enum class AdFormat { Rewarded, Interstitial, AppOpen };
// Full-screen ads of one format that came on screen since the script started.
struct AdShownCheck {
    AdFormat format = AdFormat::AppOpen;
    CompareOp op = CompareOp::Ge;
    long count = 1;
};
using Check = std::variant<PrefCheck, EventCheck, ActiveCheck, StatusCheck, TextCheck, SceneCheck,
                           TimeScaleCheck, SoundCheck, NearCheck, AdShownCheck>;

struct Action;

struct PrefsCmd {
    std::string key;
    PrefValue value;
};
struct StartCmd {};
struct WaitCmd {
    double seconds = 0;
};
struct FramesCmd {
    long frames = 0;
};
struct UntilCmd {
    Check check;
    double within = 60;
};
struct ExpectCmd {
    Check check;
};
struct ClickCmd {
    Selector target;
};
enum class KeyAction { Down, Up, Tap };
struct KeyCmd {
    KeyAction action = KeyAction::Tap;
    KeyCode key = KeyCode::None;
};
struct AxisCmd {
    float h = 0, v = 0;
    double seconds = 0;
};
struct StickCmd {
    float h = 0, v = 0;
    double seconds = 0;
};
struct DragCmd {
    float dx = 0, dy = 0;  // reference-canvas pixels per second; dy > 0 is up the screen
    double seconds = 0;
};
struct TapCmd {
    float x = 0, y = 0;  // viewport, 0..1
};
struct TeleportCmd {
    Selector target;
};
struct ApproachCmd {
    Selector target;
    float distance = 2;
};
struct LookCmd {
    Selector target;
};
struct FollowCmd {
    Selector target;
    double seconds = 0;
};
struct WalkCmd {
    Selector target;
    float distance = 1;
    double within = 60;
};
enum class AdOutcome { Earned, Closed, None, Fail, Ready };
const char* ToString(AdFormat f);
const char* ToString(AdOutcome o);
struct AdsCmd {
    AdFormat format = AdFormat::Rewarded;
    AdOutcome outcome = AdOutcome::None;
};
struct NetworkCmd {
    bool reachable = true;
};
struct LanguageCmd {
    std::string name;
};
enum class PlatformKind { Desktop, Android, Ios };
const char* ToString(PlatformKind p);
struct PlatformCmd {
    PlatformKind platform = PlatformKind::Desktop;
};
// The application goes to the background (pause) or comes back (resume).
struct AppCmd {
    bool paused = true;
};
struct IfCmd {
    Check check;
    std::unique_ptr<Action> then;
};

struct Action {
    std::variant<PrefsCmd, StartCmd, WaitCmd, FramesCmd, UntilCmd, ExpectCmd, ClickCmd, KeyCmd,
                 AxisCmd, StickCmd, DragCmd, TapCmd, TeleportCmd, ApproachCmd, LookCmd, FollowCmd,
                 WalkCmd, AdsCmd, NetworkCmd, LanguageCmd, PlatformCmd, AppCmd, IfCmd>
        v;
};

// False for `start` itself and for the commands that configure the game rather than play it
// (prefs, ads, network, language, platform): those run before the start without causing it.
bool CausesImplicitStart(const Action& a);

struct Command {
    int line = 0;        // 1-based
    std::string source;  // the line as written, without its line break
    Action action;
    // A command written in a `define NAME ... end` block and run by `use NAME`: `line` is the line
    // of the `use` and `useSource` that line as written; `definedAt` is the line of the command in
    // the block (`source` is that line). 0 for a command written where it runs.
    int definedAt = 0;
    std::string useSource;
};

struct Script {
    std::string file;
    std::vector<Command> commands;
};

// One bad line of a script.
struct ParseError {
    int line = 0;
    std::string source;
    std::string message;
};

struct ParseResult {
    Script script;
    std::vector<ParseError> errors;  // empty when the whole script is valid
    bool ok() const { return errors.empty(); }
};

}  // namespace gw::play
