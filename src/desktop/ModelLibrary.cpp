/*
 * Turns JSON data into a set of models and binding rules, then answers which model an object gets.
 * Load reads the directory and hands the parsed texts to FromJson, which fills the palette and
 * ramps first, builds the models from those, and last the rules that point at the models; each
 * stage looks up what the one before it left, so their order matters. Choose walks the kept rules
 * in file order and returns a model with an optional number. The free functions turn a part's
 * colour, an object's scale or a digit into colours and matrices without touching the library.
 */
#include "desktop/ModelLibrary.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "desktop/ShapeMesh.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "mechanisms/IdItem.h"

namespace gw::desktop {
namespace {

using nlohmann::json;

constexpr std::string_view kModelEnding = ".model.json";

std::optional<ShapeRole> ParseRole(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, ShapeRole>, 9> kRoles = {{
        {"scenery", ShapeRole::Scenery},
        {"floor", ShapeRole::Floor},
        {"wall", ShapeRole::Wall},
        {"item", ShapeRole::Item},
        {"door", ShapeRole::Door},
        {"enemy", ShapeRole::Enemy},
        {"player", ShapeRole::Player},
        {"mechanism", ShapeRole::Mechanism},
        {"trigger", ShapeRole::Trigger},
    }};
    // The comparison is exact, so "Door" is not "door"; FromJson skips a rule whose role comes
    // back as none.
    for (const auto& [n, r] : kRoles)
        if (n == name) return r;
    return std::nullopt;
}

// "#rrggbb" or "#rrggbbaa".
std::optional<Color> ParseHex(const json& j) {
    // The type is tested first because get_ref on a value that is not a string throws.
    if (!j.is_string()) return std::nullopt;
    const std::string& s = j.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    // Alpha starts at 1, so the six-digit form is opaque; only the eight-digit form writes the
    // fourth value.
    std::array<float, 4> c{0, 0, 0, 1};
    // i steps over the digits two at a time, after the '#'. For "#ff8000" it takes 0, 2 and 4,
    // reading ff, 80 and 00 into c[0], c[1] and c[2] as 1, 128/255 (about 0.5) and 0.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        unsigned v = 0;
        const char* from = s.data() + 1 + i;
        const auto [end, ec] = std::from_chars(from, from + 2, v, 16);
        // from_chars stops quietly at the first character that is not a hex digit, so "f" followed
        // by "z" parses as 15 without an error; only the check on the end pointer refuses such a
        // pair.
        if (ec != std::errc{} || end != from + 2) return std::nullopt;
        c[i / 2] = static_cast<float>(v) / 255.0f;
    }
    return Color{c[0], c[1], c[2], c[3]};
}

// Three numbers, or `fallback` when the key is absent; none when present but not three numbers.
std::optional<Vec3> ParseVec3(const json& part, const char* key, Vec3 fallback) {
    const auto it = part.find(key);
    if (it == part.end()) return fallback;
    // A missing key and a malformed one must stay apart: the first gives the fallback, the second
    // gives none, so that Part drops the part instead of drawing it in a default place.
    if (!it->is_array() || it->size() != 3) return std::nullopt;
    Vec3 v{0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const json& e = (*it)[static_cast<std::size_t>(i)];
        if (!e.is_number()) return std::nullopt;
        v[i] = e.get<float>();
        // A JSON number too large for a float turns infinite here, and one such value would spoil
        // the whole part matrix.
        if (!std::isfinite(v[i])) return std::nullopt;
    }
    return v;
}

// Refuses an object holding a key outside the list and leaves the first such key in `bad` for the
// log, so a misspelt key is reported rather than silently ignored. Callers check first that `obj`
// is an object; an empty one passes.
bool KeysKnown(const json& obj, std::initializer_list<std::string_view> known, std::string& bad) {
    for (const auto& [key, value] : obj.items()) {
        (void)value;
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            bad = key;
            return false;
        }
    }
    return true;
}

}  // namespace

// Reads the first unbroken run of digits as a decimal number. A minus sign is not part of the run,
// so "a-3" gives 3, and later runs are ignored, so "x12y5" gives 12.
std::optional<int> FirstNumberIn(std::string_view name) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const auto first = std::find_if(name.begin(), name.end(), digit);
    if (first == name.end()) return std::nullopt;
    const auto last = std::find_if_not(first, name.end(), digit);
    int value = 0;
    // from_chars wants raw pointers, while string_view iterators need not be pointers; `first` is
    // known to point at a digit here, so it can be dereferenced.
    const auto [end, ec] = std::from_chars(&*first, &*first + (last - first), value);
    // A run of digits too long for an int counts as no number at all.
    if (ec != std::errc{}) return std::nullopt;
    (void)end;
    return value;
}

// Matches the whole name, not a part of it, and minds the case. For "a*bc" against "abbc", the
// star first stands for nothing and 'b' matches, then 'c' fails against the second 'b'; the star
// takes one character more and "bc" matches the rest.
bool NameMatches(std::string_view pattern, std::string_view name) {
    // Greedy matching with one back-up point: the last star seen.
    std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        // The star is tested before the literal comparison, so a '*' in the pattern is a wildcard
        // even where the name has a '*' too.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // Back to just after the star, which now swallows one more character of the name. Only
            // the last star needs this: whatever an earlier star could take in addition, the later
            // one can take as well.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up, and trailing stars have matched nothing; anything left in the pattern
    // is text the name lacks.
    return p == pattern.size();
}

Color ResolvePartColour(const PartColour& colour, std::optional<int> number,
                        const std::optional<Color>& own) {
    switch (colour.source) {
        case PartColour::Source::Palette:
            return colour.colour;
        case PartColour::Source::Own:
            return own ? *own : colour.colour;
        case PartColour::Source::Ramp: {
            // Without a number there is no place in the ramp to take, so the part shows its 'else'
            // colour. The test for an empty ramp also keeps the modulo below from dividing by
            // zero.
            if (!number || colour.ramp.empty()) return colour.colour;
            const int n = static_cast<int>(colour.ramp.size());
            // The remainder of a negative number is negative in C++, so n is added and the modulo
            // taken again: with four colours, 6 gives index 2 and -1 gives index 3.
            return colour.ramp[static_cast<std::size_t>(((*number % n) + n) % n)];
        }
    }
    return colour.colour;
}

// Compares sizes without their sign, since a mirrored object has a negative scale. Equal sides get
// no turn: a scale of (1, 2, 1) keeps the identity, (0.1, 2, 1) gets the quarter turn.
glm::mat4 ModelTurn(const Model& model, Vec3 objectScale) {
    if (!model.turnToThinSide || std::abs(objectScale.x) >= std::abs(objectScale.z))
        return glm::mat4(1.0f);
    return glm::rotate(glm::mat4(1.0f), math::kPi / 2, Vec3{0, 1, 0});
}

std::vector<glm::mat4> DigitSegments(int number) {
    // Segments a (top), b (upper right), c (lower right), d (bottom), e (lower left), f (upper
    // left), g (middle), as the reader sees them from +Z: their right is -X.
    constexpr float t = 0.2f;
    // Centre and size of one segment's box, in the unit box of the digit.
    struct Segment {
        Vec3 at, size;
    };
    // The order follows the letters a to g, because a segment is found by its letter's distance
    // from 'a'. With t at 0.2, the top one is centred at y = 0.4 and spans 0.3 to 0.5, ending
    // flush with the unit box.
    static const std::array<Segment, 7> kSegments = {{
        {{0, 0.5f - t / 2, 0}, {1, t, 1}},
        {{-0.5f + t / 2, 0.25f, 0}, {t, 0.5f, 1}},
        {{-0.5f + t / 2, -0.25f, 0}, {t, 0.5f, 1}},
        {{0, -0.5f + t / 2, 0}, {1, t, 1}},
        {{0.5f - t / 2, -0.25f, 0}, {t, 0.5f, 1}},
        {{0.5f - t / 2, 0.25f, 0}, {t, 0.5f, 1}},
        {{0, 0, 0}, {1, t, 1}},
    }};
    // The segments lit for each digit, indexed by the digit itself: 1 lights "bc", the two on the
    // reader's right, so two boxes come back.
    static constexpr std::array<const char*, 10> kLit = {
        "abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};
    // The remainder is taken before the sign is dropped, which also holds for the smallest int,
    // whose absolute value does not fit. -13 gives -3 and so shows 3.
    const int d = std::abs(number % 10);
    std::vector<glm::mat4> out;
    for (const char* c = kLit[static_cast<std::size_t>(d)]; *c; ++c) {
        const Segment& s = kSegments[static_cast<std::size_t>(*c - 'a')];
        out.push_back(glm::scale(glm::translate(glm::mat4(1.0f), s.at), s.size));
    }
    return out;
}

namespace {

// Builds models from JSON against the palette and ramps it refers to. It owns neither, so both
// maps must already be filled and must outlive it; FromJson sees to this by making it after the
// palette is read and using it only there.
struct Loader {
    std::map<std::string, Color, std::less<>>& palette;
    std::map<std::string, std::vector<Color>, std::less<>>& ramps;

    // Accepts three forms: a bare palette name, an object with 'own', or an object with 'ramp'.
    // Each refusal is logged here, with `where` telling which part it was, and gives none.
    std::optional<PartColour> Colour(const json& j, const std::string& where) const {
        PartColour c;
        // None covers both a value that is not a string and a name the palette lacks; the callers
        // report the two alike.
        const auto named = [&](const json& name) -> std::optional<Color> {
            if (!name.is_string()) return std::nullopt;
            const auto it = palette.find(name.get_ref<const std::string&>());
            if (it == palette.end()) return std::nullopt;
            return it->second;
        };
        if (j.is_string()) {
            const std::optional<Color> p = named(j);
            if (!p) {
                Log::Warning("Models: {} has a colour {} the palette does not hold; skipped", where,
                             j.dump());
                return std::nullopt;
            }
            c.colour = *p;
            return c;
        }
        if (!j.is_object()) {
            Log::Warning("Models: {} has a colour that is neither a name nor an object; skipped",
                         where);
            return std::nullopt;
        }
        std::string bad;
        if (!KeysKnown(j, {"own", "slot", "ramp", "else"}, bad)) {
            Log::Warning("Models: {} has a colour with an unknown key '{}'; skipped", where, bad);
            return std::nullopt;
        }
        // The palette name under 'own' is required, since ResolvePartColour falls back to it when
        // the object has no colour of its own. 'ramp' beside it is refused, as a colour has one
        // source only.
        if (const auto own = j.find("own"); own != j.end()) {
            const std::optional<Color> p = named(*own);
            const auto slot = j.find("slot");
            if (!p || j.contains("ramp") ||
                (slot != j.end() &&
                 (!slot->is_number_integer() || slot->get<int>() < 0 || slot->get<int>() > 7))) {
                Log::Warning(
                    "Models: {} has an own colour {} that is not a palette name with an "
                    "optional slot 0 to 7; skipped",
                    where, j.dump());
                return std::nullopt;
            }
            c.source = PartColour::Source::Own;
            c.colour = *p;
            c.slot = slot == j.end() ? 0 : slot->get<int>();
            return c;
        }
        if (const auto ramp = j.find("ramp"); ramp != j.end()) {
            // A 'ramp' that is not a string is given the same end iterator as an unknown name, so
            // one test below catches both.
            const auto r =
                ramp->is_string() ? ramps.find(ramp->get_ref<const std::string&>()) : ramps.end();
            const auto otherwise = j.find("else");
            // A missing 'else' means white, but an 'else' that names no palette colour leaves the
            // fallback empty and refuses the whole colour.
            const std::optional<Color> fallback =
                otherwise == j.end() ? std::optional<Color>{Color{1, 1, 1, 1}} : named(*otherwise);
            if (r == ramps.end() || !fallback || j.contains("slot")) {
                Log::Warning(
                    "Models: {} has a ramp colour {} that is not a palette ramp (with "
                    "an optional palette colour 'else'); skipped",
                    where, j.dump());
                return std::nullopt;
            }
            c.source = PartColour::Source::Ramp;
            // The ramp is copied into the part, so the finished model does not refer back to the
            // palette.
            c.ramp = r->second;
            c.colour = *fallback;
            return c;
        }
        Log::Warning("Models: {} has a colour object with neither 'own' nor 'ramp'; skipped",
                     where);
        return std::nullopt;
    }

    // Reads one part, or gives none after a log line. The checks run from the keys through shape,
    // placement and colour to 'emissive', and the first that fails decides what is logged.
    std::optional<ModelPart> Part(const json& j, const std::string& where) const {
        if (!j.is_object()) {
            Log::Warning("Models: {} is not an object; skipped", where);
            return std::nullopt;
        }
        std::string bad;
        if (!KeysKnown(j, {"shape", "at", "rotate", "size", "colour", "emissive", "note"}, bad)) {
            Log::Warning("Models: {} has an unknown key '{}'; skipped", where, bad);
            return std::nullopt;
        }
        ModelPart part;
        const auto shape = j.find("shape");
        const std::string kind =
            shape != j.end() && shape->is_string() ? shape->get<std::string>() : "";
        // "digit" is tested before the shape names, as it is no ShapeKind; `kind` then keeps its
        // default and `digit` tells the two sorts of part apart.
        if (kind == "digit") {
            part.digit = true;
        } else if (const std::optional<ShapeKind> k = ParseShapeKind(kind);
                   k && *k != ShapeKind::Plane) {
            part.kind = *k;
        } else {
            Log::Warning("Models: {} has an unknown shape {}; skipped", where,
                         shape == j.end() ? std::string("(none)") : shape->dump());
            return std::nullopt;
        }
        const std::optional<Vec3> at = ParseVec3(j, "at", {0, 0, 0});
        const std::optional<Vec3> rotate = ParseVec3(j, "rotate", {0, 0, 0});
        const std::optional<Vec3> size = ParseVec3(j, "size", {1, 1, 1});
        // A size of 0 or less is refused: it would flatten the part or turn it inside out.
        if (!at || !rotate || !size || size->x <= 0 || size->y <= 0 || size->z <= 0) {
            Log::Warning(
                "Models: {} needs 'at', 'rotate' and 'size' of three numbers (sizes "
                "above 0); skipped",
                where);
            return std::nullopt;
        }
        const auto colour = j.find("colour");
        if (colour == j.end()) {
            Log::Warning("Models: {} has no colour; skipped", where);
            return std::nullopt;
        }
        std::optional<PartColour> c = Colour(*colour, where);
        // Colour has already logged the reason, so nothing is added here.
        if (!c) return std::nullopt;
        part.colour = std::move(*c);
        if (const auto e = j.find("emissive"); e != j.end()) {
            if (!e->is_boolean()) {
                Log::Warning("Models: {} has an 'emissive' that is not true or false; skipped",
                             where);
                return std::nullopt;
            }
            part.emissive = e->get<bool>();
        }
        // 'size' is the part's finished size, so the shape's own extent is divided out: a shape 2
        // wide asked to be 1 wide is scaled by 0.5. Digits are laid out in a unit box by
        // DigitSegments and need no correction.
        const Vec3 extent = part.digit ? Vec3{1, 1, 1} : ShapeExtent(part.kind);
        // Read from right to left: the shape is scaled along its own axes, then rotated, then
        // moved, so 'at' is not affected by the rotation.
        part.local = glm::translate(glm::mat4(1.0f), *at) * glm::mat4_cast(math::Euler(*rotate)) *
                     glm::scale(glm::mat4(1.0f), *size / extent);
        return part;
    }

    // Gives null, after a log line, when the model cannot be used at all. The model lives on the
    // heap, so its address stays the same when the library is moved, and the rules' raw pointers
    // to it stay good.
    std::unique_ptr<Model> ModelOf(const std::string& name, const json& j) const {
        if (!j.is_object()) {
            Log::Warning("Models: model '{}' is not an object; skipped", name);
            return nullptr;
        }
        std::string bad;
        if (!KeysKnown(j, {"parts", "turnToThinSide", "note"}, bad)) {
            Log::Warning("Models: model '{}' has an unknown key '{}'; skipped", name, bad);
            return nullptr;
        }
        auto model = std::make_unique<Model>();
        model->name = name;
        if (const auto turn = j.find("turnToThinSide"); turn != j.end()) {
            if (!turn->is_boolean()) {
                Log::Warning(
                    "Models: model '{}' has a 'turnToThinSide' that is not true or "
                    "false; skipped",
                    name);
                return nullptr;
            }
            model->turnToThinSide = turn->get<bool>();
        }
        const auto parts = j.find("parts");
        if (parts == j.end() || !parts->is_array()) {
            Log::Warning("Models: model '{}' has no 'parts' list; skipped", name);
            return nullptr;
        }
        // A part that cannot be read is dropped and the others are kept. The index in the log
        // counts from 0 over the list in the file, dropped parts included.
        for (std::size_t i = 0; i < parts->size(); ++i)
            if (auto p = Part((*parts)[i], fmt::format("model '{}' part {}", name, i)))
                model->parts.push_back(std::move(*p));
        // A model with nothing to draw is refused, so that rules naming it are skipped too and do
        // not replace an object's plain shape with nothing.
        if (model->parts.empty()) {
            Log::Warning("Models: model '{}' has no part that could be read; skipped", name);
            return nullptr;
        }
        return model;
    }
};

}  // namespace

ModelLibrary ModelLibrary::FromJson(const json& palette, const std::map<std::string, json>& models,
                                    const json& bindings) {
    ModelLibrary lib;
    if (palette.is_object()) {
        if (const auto colours = palette.find("colours");
            colours != palette.end() && colours->is_object()) {
            for (const auto& [name, value] : colours->items()) {
                if (const std::optional<Color> c = ParseHex(value))
                    lib.palette_.emplace(name, *c);
                else
                    Log::Warning("Models: palette colour '{}' is {}, not #rrggbb; skipped", name,
                                 value.dump());
            }
        } else {
            Log::Warning("Models: the palette has no 'colours' object");
        }
        if (const auto ramps = palette.find("ramps"); ramps != palette.end()) {
            for (const auto& [name, value] : ramps->items()) {
                std::vector<Color> ramp;
                if (value.is_array())
                    for (const json& e : value)
                        if (const std::optional<Color> c = ParseHex(e)) ramp.push_back(*c);
                // One bad colour refuses the whole ramp, because leaving it out would shift the
                // rest: with the second of three dropped, the number 2 would wrap to the first
                // colour instead of taking the third.
                if (ramp.empty() || ramp.size() != value.size()) {
                    Log::Warning("Models: palette ramp '{}' is not a list of #rrggbb; skipped",
                                 name);
                    continue;
                }
                lib.ramps_.emplace(name, std::move(ramp));
            }
        }
    } else {
        // Every form of part colour needs a palette colour or a ramp, so from here no part can be
        // read, every model is skipped, and the rules go with them.
        Log::Warning("Models: the palette is not an object; no colours");
    }

    const Loader loader{lib.palette_, lib.ramps_};
    // Only models that loaded are kept, which is what lets the rules below treat a failed model
    // and an unknown one alike.
    for (const auto& [name, j] : models)
        if (auto m = loader.ModelOf(name, j)) lib.models_.emplace(name, std::move(m));

    // The type is checked before the lookup result is used, so bindings that are null because
    // their file could not be read end in the warning and a library without rules.
    const auto rules = bindings.is_object() ? bindings.find("rules") : bindings.end();
    if (!bindings.is_object() || rules == bindings.end() || !rules->is_array()) {
        Log::Warning("Models: the bindings have no 'rules' list; no object gets a model");
        return lib;
    }
    for (std::size_t i = 0; i < rules->size(); ++i) {
        const json& r = (*rules)[i];
        std::string bad;
        if (!r.is_object() || !KeysKnown(r,
                                         {"item", "name", "parent", "tag", "role", "shape", "needs",
                                          "model", "number", "numberAdd", "note"},
                                         bad)) {
            // `bad` stays empty when the rule is no object at all, since KeysKnown is not reached
            // then.
            Log::Warning("Models: rule {} is not an object of known keys ('{}'); skipped", i, bad);
            continue;
        }
        ModelRule rule;
        bool ok = true;
        // Copies an optional text condition. An absent key leaves `out` empty, meaning no such
        // condition; a value of another type clears `ok`, which is looked at once after all the
        // keys are read.
        const auto text = [&](const char* key, std::optional<std::string>& out) {
            if (const auto it = r.find(key); it != r.end()) {
                if (it->is_string())
                    out = it->get<std::string>();
                else
                    ok = false;
            }
        };
        text("item", rule.item);
        text("name", rule.name);
        text("parent", rule.parent);
        text("tag", rule.tag);
        text("needs", rule.needs);
        std::optional<std::string> role, shape, model;
        text("role", role);
        text("shape", shape);
        text("model", model);
        if (!ok) {
            Log::Warning("Models: rule {} has a condition that is not a text; skipped", i);
            continue;
        }
        // The parsed kind is used only to check the spelling; the rule keeps the text, and Choose
        // compares text with text.
        if (rule.item && !ParseIdItem(*rule.item)) {
            Log::Warning("Models: rule {} names an unknown item kind '{}'; skipped", i, *rule.item);
            continue;
        }
        if (role) {
            rule.role = ParseRole(*role);
            if (!rule.role) {
                Log::Warning("Models: rule {} names an unknown role '{}'; skipped", i, *role);
                continue;
            }
        }
        if (shape) {
            rule.shape = ParseShapeKind(*shape);
            if (!rule.shape) {
                Log::Warning("Models: rule {} names an unknown shape '{}'; skipped", i, *shape);
                continue;
            }
        }
        // The first rule that holds wins in Choose, so a rule without conditions would hide every
        // rule after it. 'number' and 'numberAdd' are not conditions and do not count.
        if (!rule.item && !rule.name && !rule.parent && !rule.tag && !rule.role && !rule.shape &&
            !rule.needs) {
            Log::Warning("Models: rule {} has no condition (it would take every object); skipped",
                         i);
            continue;
        }
        // The rule borrows the pointer from the library's own map, so the models must be in place
        // before this loop runs.
        rule.model = model ? lib.Find(*model) : nullptr;
        if (!rule.model) {
            Log::Warning("Models: rule {} names a model {} that was not loaded; skipped", i,
                         model ? *model : std::string("(none)"));
            continue;
        }
        if (const auto n = r.find("number"); n != r.end()) {
            // "name" and "parent" are read from the object's names in Choose; the others are keys
            // into the facts' numbers. A misspelt source is caught here, where it can be logged,
            // because Choose would just give no number for it.
            static const std::set<std::string, std::less<>> kSources = {
                "name", "parent", "Number", "IdCard", "ManhRua", "TronVuong", "card"};
            if (!n->is_string() || !kSources.contains(n->get<std::string>())) {
                Log::Warning(
                    "Models: rule {} takes its number from {}, which is not a source; "
                    "skipped",
                    i, n->dump());
                continue;
            }
            rule.number = n->get<std::string>();
        }
        if (const auto add = r.find("numberAdd"); add != r.end()) {
            if (!add->is_number_integer()) {
                Log::Warning(
                    "Models: rule {} has a 'numberAdd' that is not a whole number; "
                    "skipped",
                    i);
                continue;
            }
            rule.numberAdd = add->get<int>();
        }
        // Rules are kept in file order, which is their priority; a specific rule has to stand
        // before a general one that also fits.
        lib.rules_.push_back(std::move(rule));
    }
    return lib;
}

ModelLibrary ModelLibrary::Load(const std::filesystem::path& dir) {
    // Gives a null value for a file that cannot be read or parsed. The third argument of parse
    // turns its exceptions off, so bad JSON comes back as a discarded value to test for.
    const auto read = [](const std::filesystem::path& file) -> json {
        const FileText text = ReadWholeFile(file);
        if (!text.ok()) {
            Log::Warning("Models: {} cannot be read ({})", file.string(), text.problem);
            return json();
        }
        json j = json::parse(text.text, nullptr, false);
        if (j.is_discarded()) {
            Log::Warning("Models: {} is not valid JSON; skipped", file.string());
            return json();
        }
        return j;
    };
    std::map<std::string, json> models;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // The error_code forms of the constructor and of increment report a failure in `ec` instead of
    // throwing. A directory that cannot be opened skips the loop; an error midway keeps the files
    // listed so far.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        files.push_back(it->path());
    if (ec) Log::Warning("Models: {} cannot be listed ({})", dir.string(), ec.message());
    // Directory order is unspecified; sorting makes the files load, and their warnings appear, in
    // the same order each time.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& f : files) {
        const std::string file = f.filename().string();
        // "door.model.json" passes and becomes "door", 15 characters less the ending's 11. The
        // size test refuses a file named by the ending alone, which would leave a model without a
        // name.
        if (file.size() <= kModelEnding.size() || !file.ends_with(kModelEnding)) continue;
        json j = read(f);
        if (!j.is_null()) models.emplace(file.substr(0, file.size() - kModelEnding.size()), j);
    }
    // A palette or bindings file that failed arrives as null, and FromJson answers with a further
    // warning and carries on with what is left.
    ModelLibrary lib = FromJson(read(dir / "palette.json"), models, read(dir / "bindings.json"));
    Log::Info("Models: {} models and {} rules from {}", lib.modelCount(), lib.ruleCount(),
              dir.string());
    return lib;
}

// The model stays owned by the library, so the pointer is good only as long as the library lives;
// null when no model has that name.
const Model* ModelLibrary::Find(std::string_view name) const {
    const auto it = models_.find(name);
    return it == models_.end() ? nullptr : it->second.get();
}

// The names come out sorted, as the map keeps them.
std::vector<std::string> ModelLibrary::modelNames() const {
    std::vector<std::string> out;
    for (const auto& [name, m] : models_) out.push_back(name);
    return out;
}

std::optional<Color> ModelLibrary::PaletteColour(std::string_view name) const {
    const auto it = palette_.find(name);
    if (it == palette_.end()) return std::nullopt;
    return it->second;
}

// An absent condition is passed over and all given ones must hold, so the order of the tests
// changes the cost but not the answer; the two pattern matches come last.
ModelChoice ModelLibrary::Choose(const ObjectFacts& facts) const {
    for (const ModelRule& r : rules_) {
        if (r.item && (!facts.item || *facts.item != *r.item)) continue;
        if (r.tag && facts.tag != *r.tag) continue;
        if (r.role && facts.role != *r.role) continue;
        if (r.shape && facts.shape != *r.shape) continue;
        // Only the presence of the number counts; its value, even 0, does not.
        if (r.needs && !facts.numbers.contains(*r.needs)) continue;
        if (r.name && !NameMatches(*r.name, facts.name)) continue;
        if (r.parent && !NameMatches(*r.parent, facts.parentName)) continue;
        ModelChoice choice{r.model, std::nullopt};
        if (r.number == "name") {
            choice.number = FirstNumberIn(facts.name);
        } else if (r.number == "parent") {
            choice.number = FirstNumberIn(facts.parentName);
        } else if (!r.number.empty()) {
            if (const auto it = facts.numbers.find(r.number); it != facts.numbers.end())
                choice.number = it->second;
        }
        // The offset applies only where a number was found, so it never makes one up: "Book_h2_a"
        // with a numberAdd of -1 gives 1, a name without digits still gives none.
        if (choice.number) *choice.number += r.numberAdd;
        return choice;
    }
    // A null model tells the caller that no rule held.
    return {};
}

}  // namespace gw::desktop
