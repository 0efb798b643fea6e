/*
 * Turns the text of a playtest script into a list of typed commands, collecting the bad lines
 * instead of stopping at the first. ParseScript cuts the text into lines, handles define, end and
 * use itself, and hands other lines to ParseLine, which splits them into tokens and lets a
 * LineParser consume those from left to right. Inside a line an error is thrown as LineError;
 * ParseLine catches it and returns it as text, and ParseScript records it with the line number.
 * Macros are expanded during parsing: a block keeps its lines as text, and a use parses them again
 * into fresh commands. The result holds the valid commands even when there are errors, so a caller
 * has to check ok() before running them.
 */
#include "headless/ScriptParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/platform/SystemLanguage.h"

namespace gw::play {

namespace {

// A word with its quotes removed and its escapes resolved. The flag has to travel with the text
// because quoting changes the meaning: 5 is an integer but "5" a text, and a quoted "within" is
// not the keyword.
struct Token {
    std::string text;
    bool quoted = false;
};

// A bad line; caught at the line's boundary, never escapes the parser.
struct LineError {
    std::string message;
};

// Being [[noreturn]] lets callers end a branch or a whole function with Fail and need no return
// after it, and lets them dereference an optional right after testing it.
[[noreturn]] void Fail(std::string message) {
    throw LineError{std::move(message)};
}

// Puts the quotes back for messages, so that a quoted word can be told from a bare one. Escapes
// are not restored, so the result is for reading and not for parsing again.
std::string Shown(const Token& t) {
    return t.quoted ? fmt::format("\"{}\"", t.text) : t.text;
}

// '\n' is absent because ParseScript has already cut the text there. Comparing characters directly
// also avoids std::isspace, which depends on the locale and is undefined for negative char values.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Words separated by blanks; "quoted text" is one token (\" and \\ escape inside it); '#' outside
// quotes ends the line.
std::vector<Token> Tokenize(std::string_view line) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (IsSpace(c)) {
            ++i;
            continue;
        }
        // Reached between tokens; a '#' that touches the end of a bare word stops that word first
        // and then ends the line here. So wait 5#x gives the tokens wait and 5, and a name holding
        // '#' has to be quoted.
        if (c == '#') break;
        Token t;
        if (c == '"') {
            // Set before the text is read, so that "" still becomes a token: an empty quoted text
            // is a legal value, unlike a missing one.
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                // A backslash escapes nothing but a quote or another backslash; before any other
                // character it is kept as written, so "a\n" holds a backslash and an n. In "abc\"
                // the last quote is escaped, which leaves the text unterminated.
                if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    t.text += line[i++];
                    continue;
                }
                t.text += q;
            }
            if (!closed) Fail("unterminated quoted text");
            // Without this check "a"b would silently become two tokens. A '#' may follow directly,
            // since it starts a comment.
            if (i < line.size() && !IsSpace(line[i]) && line[i] != '#')
                Fail("a quoted text must be followed by a blank");
        } else {
            while (i < line.size() && !IsSpace(line[i]) && line[i] != '#') {
                // A quote may open a token but not appear inside a bare word. The message shows
                // the line up to and including that quote.
                if (line[i] == '"')
                    Fail(fmt::format("stray quote in \"{}\"", line.substr(0, i + 1)));
                t.text += line[i++];
            }
        }
        out.push_back(std::move(t));
    }
    return out;
}

// Decimal numbers only: an optional '-', digits, and optionally '.' and digits.
std::optional<double> ParseDecimal(std::string_view s) {
    // The shape is checked by hand first because std::from_chars accepts more than the script
    // syntax does: 1e5, inf, nan, .5 and 5. would all pass it. Here -2.50 passes, while +2, a lone
    // - and 5. are refused.
    size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    const size_t intStart = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == intStart) return std::nullopt;
    if (i < s.size() && s[i] == '.') {
        const size_t fracStart = ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        if (i == fracStart) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The shape is known to be good by now, so what remains to be caught is a number too large or
    // too small for a double, which from_chars reports through ec.
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Tells 1 from 1.0 after ParseDecimal has turned both into the same double. Callers look at the
// written text because the dot decides the type of a stored value and is refused in whole numbers.
bool HasDot(std::string_view s) {
    return s.find('.') != std::string_view::npos;
}

// ASCII letters, digits and '_', with no digit in front; the empty text is refused. Used for class
// names in type: selectors and for language names.
bool IsIdentifier(std::string_view s) {
    if (s.empty()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!alpha && !(digit && i > 0)) return false;
    }
    return true;
}

// Durations and distances stay far below this; larger values are typing mistakes, and the cap
// keeps frame counts well inside integer range.
constexpr double kMaxMagnitude = 1e7;

// A recursive-descent parser over the tokens of one line. The methods share the cursor i_: reading
// a token moves it on and nothing moves it back, so optional parts are decided by looking at the
// next token before taking it. After a Fail the object is left half-way and is not used again.
class LineParser {
  public:
    explicit LineParser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    // Also called for the command after then, so it must not insist on the end of the line;
    // ExpectEnd does that once, after the outermost command.
    Action ParseCommand() {
        const Token word = Word("a command");
        Action a = CommandBody(word);
        return a;
    }

    // Catches leftovers of nested commands too: in if active Door then wait 1 2 the inner wait
    // takes the 1, and the 2 is reported here.
    void ExpectEnd() {
        if (i_ < tokens_.size())
            Fail(fmt::format("unexpected \"{}\" after the command", tokens_[i_].text));
    }

  private:
    // Each branch takes just the tokens its command needs and leaves the rest for ExpectEnd.
    // Results are moved into the Action, which cannot be copied because IfCmd owns its inner
    // command through a unique_ptr.
    Action CommandBody(const Token& word) {
        if (word.quoted) Fail(fmt::format("a command is a bare word, not {}", Shown(word)));
        const std::string& w = word.text;
        if (w == "prefs") {
            PrefsCmd c;
            c.key = Key("a key");
            c.value = Value();
            return {std::move(c)};
        }
        if (w == "start") return {StartCmd{}};
        if (w == "wait") return {WaitCmd{Seconds()}};
        if (w == "frames") return {FramesCmd{Count("a number of frames")}};
        if (w == "until") {
            // The 60 is repeated from UntilCmd because the aggregate initialiser spells out both
            // fields; the two values should change together.
            UntilCmd c{ParseCheck(), 60};
            if (PeekIs("within")) {
                ++i_;
                c.within = Seconds();
            }
            return {std::move(c)};
        }
        if (w == "expect") return {ExpectCmd{ParseCheck()}};
        if (w == "click") return {ClickCmd{Sel()}};
        if (w == "key") {
            KeyCmd c;
            const Token act = Word("down, up or tap");
            if (act.text == "down" && !act.quoted)
                c.action = KeyAction::Down;
            else if (act.text == "up" && !act.quoted)
                c.action = KeyAction::Up;
            else if (act.text == "tap" && !act.quoted)
                c.action = KeyAction::Tap;
            else
                Fail(fmt::format("expected down, up or tap, found {}", Shown(act)));
            const Token k = Word("a key name");
            // The key name may be quoted or bare, unlike the action before it.
            const auto code = ParseKeyCode(k.text);
            if (!code) Fail(fmt::format("unknown key {}", Shown(k)));
            c.key = *code;
            return {c};
        }
        if (w == "axis" || w == "stick") {
            // The values are read into locals first because the tokens must be consumed in the
            // written order: H, V, the word for, then the seconds.
            const float h = Unit("H");
            const float v = Unit("V");
            Keyword("for");
            const double s = Seconds();
            if (w == "axis") return {AxisCmd{h, v, s}};
            return {StickCmd{h, v, s}};
        }
        if (w == "drag") {
            DragCmd c;
            c.dx = static_cast<float>(Number("DX"));
            c.dy = static_cast<float>(Number("DY"));
            Keyword("for");
            c.seconds = Seconds();
            return {c};
        }
        if (w == "tap") {
            TapCmd c;
            c.x = Viewport("X");
            c.y = Viewport("Y");
            return {c};
        }
        if (w == "teleport") return {TeleportCmd{Sel()}};
        if (w == "approach") {
            ApproachCmd c{Sel(), 2};
            // Any token still left is taken as the distance, so approach Door gives 2, approach
            // Door 3.5 gives 3.5, and approach Door fast fails in Number rather than in ExpectEnd.
            if (i_ < tokens_.size()) {
                const double d = Number("a distance");
                if (d < 0) Fail("the distance must not be negative");
                c.distance = static_cast<float>(d);
            }
            return {std::move(c)};
        }
        if (w == "look") return {LookCmd{Sel()}};
        if (w == "follow") {
            FollowCmd c{Sel(), 0};
            Keyword("for");
            c.seconds = Seconds();
            return {std::move(c)};
        }
        if (w == "walk") {
            WalkCmd c{Sel(), 1, 60};
            // The keyword is ruled out before a number is tried, so both parts are optional on
            // their own: walk Door within 5 keeps the distance 1, walk Door 3 keeps the 60
            // seconds, and walk Door 3 within 5 sets both. The reverse order is refused.
            if (i_ < tokens_.size() && !PeekIs("within")) {
                const double d = Number("a distance");
                if (d < 0) Fail("the distance must not be negative");
                c.distance = static_cast<float>(d);
            }
            if (PeekIs("within")) {
                ++i_;
                c.within = Seconds();
            }
            return {std::move(c)};
        }
        if (w == "ads") return {Ads()};
        if (w == "network") {
            const Token t = Word("on or off");
            if (t.quoted || (t.text != "on" && t.text != "off"))
                Fail(fmt::format("expected on or off, found {}", Shown(t)));
            return {NetworkCmd{t.text == "on"}};
        }
        if (w == "language") {
            const Token t = Word("a language name");
            if (t.quoted || !IsIdentifier(t.text))
                Fail(fmt::format("expected a language name, found {}", Shown(t)));
            // The lookup serves as a check and its result is dropped; the command keeps the name
            // as written, so a misspelt language fails while parsing and not in the middle of a
            // run.
            if (!ParseSystemLanguage(t.text))
                Fail(
                    fmt::format("unknown language \"{}\" (an engine language name such as "
                                "English, Russian or ChineseTraditional)",
                                t.text));
            return {LanguageCmd{t.text}};
        }
        if (w == "platform") {
            const Token t = Word("desktop, android or ios");
            if (!t.quoted && t.text == "desktop") return {PlatformCmd{PlatformKind::Desktop}};
            if (!t.quoted && t.text == "android") return {PlatformCmd{PlatformKind::Android}};
            if (!t.quoted && t.text == "ios") return {PlatformCmd{PlatformKind::Ios}};
            Fail(fmt::format("expected desktop, android or ios, found {}", Shown(t)));
        }
        if (w == "app") {
            const Token t = Word("pause or resume");
            if (!t.quoted && t.text == "pause") return {AppCmd{true}};
            if (!t.quoted && t.text == "resume") return {AppCmd{false}};
            Fail(fmt::format("expected pause or resume, found {}", Shown(t)));
        }
        if (w == "if") {
            IfCmd c{ParseCheck(), nullptr};
            Keyword("then");
            // Bounds the recursion through ParseCommand. Eight nested ifs pass and the ninth
            // brings the depth to 9 and fails. The count is not lowered on a failure, which does
            // no harm because the parser is dropped with the line.
            if (++depth_ > 8) Fail("too many nested ifs");
            c.then = std::make_unique<Action>(ParseCommand());
            --depth_;
            return {std::move(c)};
        }
        Fail(fmt::format("unknown command \"{}\"", w));
    }

    AdsCmd Ads() {
        // Both words are read before either is judged, so a missing outcome is reported ahead of
        // an unknown format. The formats accept different outcomes: a rewarded ad takes earned,
        // closed, none or fail, the other two take ready or none.
        const Token f = Word("rewarded, interstitial or appopen");
        const Token o = Word("an outcome");
        AdsCmd c;
        if (!f.quoted && f.text == "rewarded") {
            c.format = AdFormat::Rewarded;
            if (o.text == "earned")
                c.outcome = AdOutcome::Earned;
            else if (o.text == "closed")
                c.outcome = AdOutcome::Closed;
            else if (o.text == "none")
                c.outcome = AdOutcome::None;
            else if (o.text == "fail")
                c.outcome = AdOutcome::Fail;
            else
                Fail(fmt::format("expected earned, closed, none or fail, found {}", Shown(o)));
        } else if (!f.quoted && (f.text == "interstitial" || f.text == "appopen")) {
            c.format = f.text == "interstitial" ? AdFormat::Interstitial : AdFormat::AppOpen;
            if (o.text == "ready")
                c.outcome = AdOutcome::Ready;
            else if (o.text == "none")
                c.outcome = AdOutcome::None;
            else
                Fail(fmt::format("expected ready or none, found {}", Shown(o)));
        } else {
            Fail(fmt::format("expected rewarded, interstitial or appopen, found {}", Shown(f)));
        }
        // The comparisons above look at the text alone, so a quoted "earned" gets this far and is
        // refused here with a message about the quotes.
        if (o.quoted) Fail(fmt::format("an outcome is a bare word, not {}", Shown(o)));
        return c;
    }

    // Shared by until, expect and if. A check stops at the first token it does not need, which is
    // how within or then can follow it.
    Check ParseCheck() {
        const Token word = Word("a check");
        if (word.quoted) Fail(fmt::format("a check is a bare word, not {}", Shown(word)));
        const std::string& w = word.text;
        if (w == "pref") {
            PrefCheck c;
            c.key = Key("a key");
            c.op = Op();
            c.value = Value();
            return {std::move(c)};
        }
        if (w == "event" || w == "sound" || w == "heard") {
            std::string name = Key(w == "event" ? "an event name" : "a clip name");
            // Without a comparison the check means at least once: event Won is the same as event
            // Won >= 1. A comparison must bring its count, as in event Won == 3.
            CompareOp op = CompareOp::Ge;
            long count = 1;
            if (i_ < tokens_.size() && IsOp(tokens_[i_])) {
                op = Op();
                count = Count("a count");
            }
            if (w == "event") return {EventCheck{std::move(name), op, count}};
            return {SoundCheck{std::move(name), op, count, w == "heard"}};
        }
        if (w == "ad") {
            const Token f = Word("rewarded, interstitial or appopen");
            AdShownCheck c;
            if (!f.quoted && f.text == "rewarded")
                c.format = AdFormat::Rewarded;
            else if (!f.quoted && f.text == "interstitial")
                c.format = AdFormat::Interstitial;
            else if (!f.quoted && f.text == "appopen")
                c.format = AdFormat::AppOpen;
            else
                Fail(fmt::format("expected rewarded, interstitial or appopen, found {}", Shown(f)));
            if (i_ < tokens_.size() && IsOp(tokens_[i_])) {
                c.op = Op();
                c.count = Count("a count");
            }
            return {c};
        }
        if (w == "active" || w == "inactive") return {ActiveCheck{Sel(), w == "active"}};
        if (w == "status") {
            StatusCheck c;
            c.target = Sel();
            c.op = Op();
            c.value = Int("a status value");
            return {std::move(c)};
        }
        if (w == "text") {
            TextCheck c;
            c.target = Sel();
            c.op = EqualityOp();
            const Token t = Next("a quoted text");
            // The quotes are required here, but the text between them may be empty, so a check for
            // an empty label can be written. Key, used for names, refuses an empty text.
            if (!t.quoted) Fail(fmt::format("expected a quoted text, found {}", t.text));
            c.text = t.text;
            return {std::move(c)};
        }
        if (w == "scene") {
            SceneCheck c;
            c.op = EqualityOp();
            c.name = Key("a scene name");
            return {std::move(c)};
        }
        if (w == "timescale") {
            TimeScaleCheck c;
            c.op = Op();
            c.value = Number("a time scale");
            return {c};
        }
        if (w == "near") {
            NearCheck c;
            c.a = Sel();
            c.b = Sel();
            c.distance = Number("a distance");
            if (c.distance < 0) Fail("the distance must not be negative");
            return {std::move(c)};
        }
        Fail(fmt::format("unknown check \"{}\"", w));
    }

    // A colon in a bare token makes the part before the first one a selector kind; without a
    // colon, or when quoted, the token is a path. Bare Room/a:b is therefore refused with the kind
    // Room/a, while "Room/a:b" is a path of two names.
    Selector Sel() {
        const Token t = Next("a selector");
        Selector s;
        s.text = Shown(t);
        const std::string& x = t.text;
        const auto colon = x.find(':');
        if (!t.quoted && colon != std::string::npos) {
            const std::string kind = x.substr(0, colon);
            const std::string rest = x.substr(colon + 1);
            if (kind == "item") {
                const auto id = ParseIdItem(rest);
                if (!id) Fail(fmt::format("unknown item kind \"{}\" in {}", rest, x));
                s.kind = Selector::Kind::Item;
                s.item = *id;
                return s;
            }
            if (kind == "tag") {
                const auto second = rest.find(':');
                s.kind = Selector::Kind::Tag;
                // With no second colon the position is npos and substr takes all of rest.
                // tag:Enemy:Boss gives the tag Enemy and the suffix Boss; later colons stay in the
                // suffix, so tag:Enemy:Boss:2 has the suffix Boss:2.
                s.tag = rest.substr(0, second);
                if (second != std::string::npos) {
                    s.suffix = rest.substr(second + 1);
                    if (s.suffix.empty()) Fail(fmt::format("empty name suffix in {}", x));
                }
                if (s.tag.empty()) Fail(fmt::format("empty tag in {}", x));
                return s;
            }
            if (kind == "type") {
                if (!IsIdentifier(rest)) Fail(fmt::format("expected a class name in {}", x));
                s.kind = Selector::Kind::Type;
                s.typeName = rest;
                return s;
            }
            Fail(
                fmt::format("unknown selector kind \"{}:\" (item:, tag: or type:; quote a name "
                            "that holds a colon)",
                            kind));
        }
        s.kind = Selector::Kind::Path;
        size_t start = 0;
        // Splits at each '/', the last name running to the end: Room/Door gives Room and Door. An
        // empty piece is an error, which rules out /Door, Room//Door, Room/ and the empty quoted
        // text, so a parsed path holds at least one name.
        while (true) {
            const size_t slash = x.find('/', start);
            std::string name =
                x.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            if (name.empty()) Fail(fmt::format("empty name in the path {}", s.text));
            s.path.push_back(std::move(name));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return s;
    }

    // The written form picks the type: 1 is an int, 1.0 a float, "1" a text. It calls ParseDecimal
    // directly instead of Number, so the kMaxMagnitude cap does not apply and the whole int range
    // can be stored.
    PrefValue Value() {
        const Token t = Next("a value");
        if (t.quoted) return {t.text};
        const auto v = ParseDecimal(t.text);
        if (!v)
            Fail(fmt::format("expected an integer, a number with a '.' or a quoted text, found {}",
                             t.text));
        if (HasDot(t.text)) {
            // The ranges are tested while the value is still a double, because converting an
            // out-of-range double to float or int is undefined behaviour. A double holds both int
            // limits exactly, so 2147483647 passes and 2147483648 fails.
            if (std::fabs(*v) > std::numeric_limits<float>::max())
                Fail(fmt::format("{} is out of range", t.text));
            return {static_cast<float>(*v)};
        }
        if (*v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
            Fail(fmt::format("{} is out of the integer range", t.text));
        return {static_cast<int>(*v)};
    }

    // The common path for distances, speeds, durations and other decimal arguments. It accepts
    // either sign up to kMaxMagnitude; callers that need a narrower range test it themselves.
    // `what` is used in messages.
    double Number(const char* what) {
        const Token t = Next(what);
        const auto v = t.quoted ? std::nullopt : ParseDecimal(t.text);
        if (!v) Fail(fmt::format("expected {} (a decimal number), found {}", what, Shown(t)));
        if (std::fabs(*v) > kMaxMagnitude) Fail(fmt::format("{} is out of range", t.text));
        return *v;
    }

    double Seconds() {
        const double s = Number("a number of seconds");
        if (s < 0) Fail("a duration must not be negative");
        return s;
    }

    // Both ends are included, and a value outside is an error rather than being clamped. The test
    // runs on the double, before rounding to float.
    float Unit(const char* what) {
        const double v = Number(what);
        if (v < -1 || v > 1) Fail(fmt::format("{} must lie in -1..1, found {}", what, v));
        return static_cast<float>(v);
    }

    float Viewport(const char* what) {
        const double v = Number(what);
        if (v < 0 || v > 1) Fail(fmt::format("{} must lie in 0..1, found {}", what, v));
        return static_cast<float>(v);
    }

    // Any '.' is refused, even in 3.0, so that the cast to long drops nothing. The cap comes
    // before the cast and keeps the value inside the range of long.
    long Count(const char* what) {
        const Token t = Next(what);
        const auto v = t.quoted ? std::nullopt : ParseDecimal(t.text);
        if (!v || HasDot(t.text) || *v < 0)
            Fail(fmt::format("expected {} (a whole number, 0 or more), found {}", what, Shown(t)));
        if (*v > kMaxMagnitude) Fail(fmt::format("{} is out of range", t.text));
        return static_cast<long>(*v);
    }

    // Like Count but with negative values allowed, down to -kMaxMagnitude.
    int Int(const char* what) {
        const Token t = Next(what);
        const auto v = t.quoted ? std::nullopt : ParseDecimal(t.text);
        if (!v || HasDot(t.text))
            Fail(fmt::format("expected {} (a whole number), found {}", what, Shown(t)));
        if (std::fabs(*v) > kMaxMagnitude) Fail(fmt::format("{} is out of range", t.text));
        return static_cast<int>(*v);
    }

    // Used for peeking as well as by Op, so it must not consume the token. A quoted "==" is a text
    // and not a comparison.
    static bool IsOp(const Token& t) {
        return !t.quoted && (t.text == "==" || t.text == "!=" || t.text == "<" || t.text == "<=" ||
                             t.text == ">" || t.text == ">=");
    }

    CompareOp Op() {
        const Token t = Next("a comparison (==, !=, <, <=, >, >=)");
        if (!IsOp(t))
            Fail(fmt::format("expected a comparison (==, !=, <, <=, >, >=), found {}", Shown(t)));
        if (t.text == "==") return CompareOp::Eq;
        if (t.text == "!=") return CompareOp::Ne;
        if (t.text == "<") return CompareOp::Lt;
        if (t.text == "<=") return CompareOp::Le;
        if (t.text == ">") return CompareOp::Gt;
        // IsOp has already limited the text to six forms, so >= is what remains. A new operator
        // has to be added to IsOp, here and to ToString.
        return CompareOp::Ge;
    }

    // Reads any comparison first and then narrows it, so text Label < "a" gets a message about the
    // operator's use instead of one about an unknown word.
    CompareOp EqualityOp() {
        const CompareOp op = Op();
        if (op != CompareOp::Eq && op != CompareOp::Ne)
            Fail("only == and != compare names and texts");
        return op;
    }

    // A key, event, clip or scene name: a bare word or a quoted text.
    std::string Key(const char* what) {
        const Token t = Next(what);
        if (t.text.empty()) Fail(fmt::format("expected {}, found an empty text", what));
        return t.text;
    }

    void Keyword(const char* word) {
        const Token t = Next(word);
        if (t.quoted || t.text != word)
            Fail(fmt::format("expected \"{}\", found {}", word, Shown(t)));
    }

    // Looks without consuming; a caller that gets true has to advance i_ itself. False at the end
    // of the line.
    bool PeekIs(const char* word) const {
        return i_ < tokens_.size() && !tokens_[i_].quoted && tokens_[i_].text == word;
    }

    // Same as Next: quoted tokens pass too, so callers that need a bare word must test `quoted`
    // themselves.
    Token Word(const char* what) { return Next(what); }

    // The one place that tests for the end of the line before reading. Returns a copy, so the
    // token stays valid for messages after the cursor has moved on.
    Token Next(const char* what) {
        if (i_ >= tokens_.size()) Fail(fmt::format("missing {}", what));
        return tokens_[i_++];
    }

    std::vector<Token> tokens_;
    size_t i_ = 0;
    int depth_ = 0;
};

}  // namespace

// The spellings match those Op accepts. The return after the switch is reached just for a value
// outside the enum.
const char* ToString(CompareOp op) {
    switch (op) {
        case CompareOp::Eq:
            return "==";
        case CompareOp::Ne:
            return "!=";
        case CompareOp::Lt:
            return "<";
        case CompareOp::Le:
            return "<=";
        case CompareOp::Gt:
            return ">";
        case CompareOp::Ge:
            return ">=";
    }
    return "?";
}

// Texts are put in quotes so that the text "5" and the number 5 look different in messages; quotes
// inside the text are not escaped.
std::string ToString(const PrefValue& v) {
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) return fmt::format("{}", *f);
    return fmt::format("\"{}\"", std::get<std::string>(v));
}

const char* ToString(AdFormat f) {
    switch (f) {
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::AppOpen:
            return "appopen";
    }
    return "?";
}

const char* ToString(AdOutcome o) {
    switch (o) {
        case AdOutcome::Earned:
            return "earned";
        case AdOutcome::Closed:
            return "closed";
        case AdOutcome::None:
            return "none";
        case AdOutcome::Fail:
            return "fail";
        case AdOutcome::Ready:
            return "ready";
    }
    return "?";
}

const char* ToString(PlatformKind p) {
    switch (p) {
        case PlatformKind::Desktop:
            return "desktop";
        case PlatformKind::Android:
            return "android";
        case PlatformKind::Ios:
            return "ios";
    }
    return "?";
}

// Listed by exclusion, so a newly added command causes the start unless it is named here. The
// outer command alone is looked at: an if counts as play even when it wraps a prefs.
bool CausesImplicitStart(const Action& a) {
    return !(std::holds_alternative<PrefsCmd>(a.v) || std::holds_alternative<AdsCmd>(a.v) ||
             std::holds_alternative<NetworkCmd>(a.v) || std::holds_alternative<LanguageCmd>(a.v) ||
             std::holds_alternative<PlatformCmd>(a.v) || std::holds_alternative<StartCmd>(a.v));
}

// The boundary where exceptions become results. The action is meaningful when ok is set and empty
// is not: a blank or comment-only line is valid but has no command, and a line with leftover
// tokens has filled in an action before ExpectEnd fails.
LineResult ParseLine(std::string_view line) {
    LineResult r;
    // LineError does not derive from std::exception, so it needs its own handler; the second one
    // covers what the library throws.
    try {
        std::vector<Token> tokens = Tokenize(line);
        if (tokens.empty()) {
            r.empty = true;
            r.ok = true;
            return r;
        }
        LineParser p(std::move(tokens));
        r.action = p.ParseCommand();
        p.ExpectEnd();
        r.ok = true;
    } catch (const LineError& e) {
        r.error = e.message;
    } catch (const std::exception& e) {
        // Out of memory on an absurd line, say: still a bad line, not a crash.
        r.error = fmt::format("cannot parse: {}", e.what());
    }
    return r;
}

namespace {

// What a line means to the script around it: `define NAME`, `end` and `use NAME` join lines into
// macros; every other line is a command on its own. `name` is empty when the line is none of
// the three, `error` set when it is one of them but malformed.
struct MacroLine {
    enum class Kind { None, Define, End, Use } kind = Kind::None;
    std::string name;
    std::string error;
};

// The casts matter because the <cctype> functions are undefined for negative char values, which
// bytes above 127 can be. A '-' is allowed except in front: open-door passes, -door and 2nd do
// not.
bool IsMacroName(const std::string& w) {
    if (w.empty() || !(std::isalpha(static_cast<unsigned char>(w[0])) || w[0] == '_')) return false;
    for (const char c : w)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

// Recognises the three macro words by the first bare token and checks their arguments, without
// knowing whether a block is open; ParseScript decides that. `kind` is set before the arguments
// are checked, so a malformed define still reports itself as a define, which the recovery in
// ParseScript relies on.
MacroLine ReadMacroLine(std::string_view line) {
    MacroLine m;
    std::vector<Token> tokens;
    try {
        tokens = Tokenize(line);
    } catch (const LineError&) {
        return m;  // not one of ours; the command parser reports it
    } catch (const std::exception&) {
        return m;
    }
    // A quoted "end" is not a macro word; it goes on to the command parser, which refuses it.
    if (tokens.empty() || tokens[0].quoted) return m;
    const std::string& w = tokens[0].text;
    if (w == "end") {
        m.kind = MacroLine::Kind::End;
        if (tokens.size() > 1)
            m.error = fmt::format("\"end\" takes nothing after it, found \"{}\"", Shown(tokens[1]));
        return m;
    }
    if (w != "define" && w != "use") return m;
    m.kind = w == "define" ? MacroLine::Kind::Define : MacroLine::Kind::Use;
    if (tokens.size() < 2) {
        m.error = fmt::format("\"{}\" needs a macro name", w);
    } else if (tokens[1].quoted || !IsMacroName(tokens[1].text)) {
        m.error = fmt::format("bad macro name {}: a letter or _, then letters, digits, _ or -",
                              Shown(tokens[1]));
    } else if (tokens.size() > 2) {
        m.error = fmt::format("unexpected \"{}\" after the macro name", Shown(tokens[2]));
    } else {
        m.name = tokens[1].text;
    }
    return m;
}

// Kept as text and not as parsed actions, since an Action cannot be copied and one macro may be
// used many times. Each pair in `body` is a line number in the script and the line itself.
struct Macro {
    int line = 0;        // of its `define`
    std::string source;  // that line
    // Its valid lines, each parsed again where the macro is used.
    std::vector<std::pair<int, std::string>> body;
};

}  // namespace

ParseResult ParseScript(std::string_view text, std::string file) {
    ParseResult result;
    result.script.file = std::move(file);
    std::map<std::string, Macro, std::less<>> macros;
    // The macro being defined: its name and its block so far (`body.line` 0: none).
    std::string defining;
    // Its `line` doubles as the flag for an open block: line numbers start at 1, so 0 cannot
    // belong to a real define. `defining` cannot serve for this, as it is empty while a malformed
    // define is open.
    Macro body;
    int lineNo = 0;
    size_t pos = 0;
    // `<=` lets a text ending in '\n' come round once more with an empty remainder, which the
    // break below discards. After a last line without '\n', pos becomes size + 1 and the loop
    // ends: for "a\nb" it goes 0, 2, 4.
    while (pos <= text.size()) {
        const size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        // Accepts CRLF files: the '\r' would count as a blank to the tokenizer, but it must not
        // end up in the stored source or in messages.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank lines in the middle still pass through and are counted, so reported numbers match
        // the file; this drops just the empty piece after a final line break.
        if (nl == std::string_view::npos && line.empty()) break;
        if (line.find('\0') != std::string_view::npos) {
            result.errors.push_back({lineNo, std::string(line), "the line holds a NUL byte"});
            continue;
        }
        const MacroLine m = ReadMacroLine(line);
        // Captures the current line by reference. Each round of the loop records at most one
        // error, with a growing line number, so the list stays sorted; the search after the loop
        // depends on that.
        auto fail = [&](std::string message) {
            result.errors.push_back({lineNo, std::string(line), std::move(message)});
        };
        if (m.kind != MacroLine::Kind::None && !m.error.empty()) {
            fail(m.error);
            // A malformed `define` still opens a block, so that its lines are not run as the
            // script's own and its `end` is not reported too.
            if (m.kind == MacroLine::Kind::Define && body.line == 0) {
                defining.clear();
                body = Macro{lineNo, std::string(line), {}};
            } else if (m.kind == MacroLine::Kind::End && body.line != 0) {
                // An end with extra words still closes the block, so the lines after it are read
                // as the script's own. The macro is not registered, and a later use of it is
                // reported as unknown.
                body = Macro{};
                defining.clear();
            }
            continue;
        }
        if (m.kind == MacroLine::Kind::Define) {
            if (body.line != 0) {
                fail(fmt::format("a define inside the define at line {}: end that one first",
                                 body.line));
                continue;
            }
            // A duplicate is reported, yet the block is opened all the same, so its lines are
            // still checked and its end finds a block to close.
            if (const auto it = macros.find(m.name); it != macros.end())
                fail(fmt::format("macro \"{}\" is already defined at line {}", m.name,
                                 it->second.line));
            defining = m.name;
            body = Macro{lineNo, std::string(line), {}};
            continue;
        }
        if (m.kind == MacroLine::Kind::End) {
            if (body.line == 0) {
                fail("\"end\" without a define");
                continue;
            }
            // A redefinition was reported at its define; the first definition stays.
            if (!defining.empty() && macros.find(defining) == macros.end())
                macros.emplace(defining, std::move(body));
            // Resets `line` to 0, which marks the block as closed. It is needed after the move
            // above as well, because moving from a Macro leaves its int unchanged.
            body = Macro{};
            defining.clear();
            continue;
        }
        if (m.kind == MacroLine::Kind::Use) {
            if (body.line != 0) {
                fail(fmt::format("a use inside the define at line {}: macros do not nest",
                                 body.line));
                continue;
            }
            // A macro is registered at its end, so a use must come after the whole block; one
            // placed earlier in the script is an unknown macro.
            const auto it = macros.find(m.name);
            if (it == macros.end()) {
                fail(fmt::format("unknown macro \"{}\": no define of it above this line", m.name));
                continue;
            }
            for (const auto& [at, source] : it->second.body) {
                Command used;
                used.line = lineNo;
                used.source = source;
                // The result is not tested for ok because a line enters the body after this same
                // function has accepted it.
                used.action = std::move(ParseLine(source).action);
                used.definedAt = at;
                used.useSource = std::string(line);
                result.script.commands.push_back(std::move(used));
            }
            continue;
        }
        // Runs for lines inside a block too, so a mistake there is reported once, at its own line,
        // even if the macro is not used or is used several times.
        LineResult lr = ParseLine(line);
        if (!lr.ok) {
            fail(std::move(lr.error));
            continue;
        }
        if (lr.empty) continue;
        if (body.line != 0) {
            // Inside a block the parsed action is dropped and the text kept; the line runs where
            // the macro is used, not here.
            body.body.emplace_back(lineNo, std::string(line));
            continue;
        }
        Command c;
        c.line = lineNo;
        c.source = std::string(line);
        c.action = std::move(lr.action);
        result.script.commands.push_back(std::move(c));
    }
    if (body.line != 0) {
        // Reported at the define, in line order with the others (and with what else was wrong
        // with that line).
        auto& errors = result.errors;
        const auto at =
            std::lower_bound(errors.begin(), errors.end(), body.line,
                             [](const ParseError& e, int line) { return e.line < line; });
        if (at != errors.end() && at->line == body.line)
            at->message += "; and it has no \"end\"";
        else
            errors.insert(at, {body.line, body.source, "this define has no \"end\""});
    }
    return result;
}

// Prints two lines per error: file, line number and the source line, then the message indented by
// four spaces. The file name comes from the argument and not from parsed.script.file. Nothing is
// printed when there are no errors.
void PrintParseErrors(std::ostream& out, std::string_view file, const ParseResult& parsed) {
    for (const ParseError& e : parsed.errors)
        out << fmt::format("{}:{}: {}\n    {}\n", file, e.line, e.source, e.message);
}

}  // namespace gw::play
