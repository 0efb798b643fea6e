/*
 * Checks the path from JSON to a drawn model: a palette, a set of models and a list of rules go
 * into a ModelLibrary, and Choose then matches an object's facts against the rules to give a model
 * and perhaps a number. That number and the object's own colour feed ResolvePartColour, while
 * ModelTurn and DigitSegments supply the matrices for thin objects and for digits. Loading is
 * expected to drop a faulty part, model, rule or colour and keep the rest, so many tests count
 * what is left. A rule depends on its model: when the model is dropped, the rule goes too.
 */
#include "desktop/ModelLibrary.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/TempDir.h"
#include "engine/core/Log.h"

namespace gw::desktop {
namespace {

using nlohmann::json;

// The tests below rely on these values: item.gold has 0x80 in green, which is 128/255, and the
// card ramp has two colours, red at 0 and blue at 1.
const json kPalette = json::parse(R"({
  "colours": {"item.gold": "#ff8000", "mech.steel": "#336699", "ink": "#000000"},
  "ramps": {"card": ["#ff0000", "#0000ff"]}
})");

// nlohmann reads the outer braces as an object because they hold a pair that starts with a string.
// json::array keeps the inner list an array even with a single element.
json OnePart(json part) {
    return json{{"parts", json::array({std::move(part)})}};
}

// Loads one model `m` with the palette above and a rule giving it to every item.
ModelLibrary WithModel(json m) {
    return ModelLibrary::FromJson(kPalette, {{"m", std::move(m)}},
                                  json::parse(R"({"rules": [{"role": "item", "model": "m"}]})"));
}

TEST(ModelLibrary, ReadsPartsAsBoxesInTheModelsSpace) {
    const ModelLibrary lib = WithModel(json::parse(R"({"parts": [
        {"shape": "cylinder", "at": [1, 2, 3], "size": [0.5, 4, 0.5], "colour": "item.gold"},
        {"shape": "torus", "size": [2, 0.5, 2], "colour": "mech.steel", "emissive": true}
    ]})"));
    const Model* m = lib.Find("m");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->parts.size(), 2u);
    // glm matrices are indexed by column: local[0][0] and local[1][1] are the X and Y scales, and
    // local[3] is the position, so local[3][2] is the 3 from "at".
    const ModelPart& c = m->parts[0];
    EXPECT_EQ(c.kind, ShapeKind::Cylinder);
    EXPECT_FALSE(c.emissive);
    // A cylinder is 2 units tall: 4 tall is twice its height.
    EXPECT_FLOAT_EQ(c.local[1][1], 2);
    EXPECT_FLOAT_EQ(c.local[0][0], 0.5f);
    EXPECT_FLOAT_EQ(c.local[3][2], 3);
    EXPECT_EQ(c.colour.colour, (Color{1, 128 / 255.0f, 0, 1}));
    // A ring is 0.25 thick: 0.5 is twice that.
    EXPECT_FLOAT_EQ(m->parts[1].local[1][1], 2);
    EXPECT_TRUE(m->parts[1].emissive);
}

// Every fault in a part, a colour or a model skips that piece alone, logged; the rest loads.
TEST(ModelLibrary, SkipsBadPartsAndKeepsTheGoodOnes) {
    const json good = json::parse(R"({"shape": "box", "colour": "item.gold"})");
    const char* bad[] = {
        R"({"shape": "pyramid", "colour": "item.gold"})",            // unknown primitive
        R"({"shape": "plane", "colour": "item.gold"})",              // not a model primitive
        R"({"colour": "item.gold"})",                                // no shape
        R"({"shape": "box", "colour": "puce"})",                     // not in the palette
        R"({"shape": "box"})",                                       // no colour
        R"({"shape": "box", "colour": 7})",                          // not a colour
        R"({"shape": "box", "colour": {"ramp": "hair"}})",           // unknown ramp
        R"({"shape": "box", "colour": {"own": "puce"}})",            // unknown fallback
        R"({"shape": "box", "colour": {"own": "ink", "slot": 9}})",  // no such slot
        R"({"shape": "box", "colour": {"neither": "ink"}})",         // unknown key
        R"({"shape": "box", "size": [1, 0, 1], "colour": "ink"})",   // flat
        R"({"shape": "box", "size": [1, 1], "colour": "ink"})",      // two numbers
        R"({"shape": "box", "at": "here", "colour": "ink"})",        // not numbers
        R"({"shape": "box", "colour": "ink", "emissive": "yes"})",   // not a flag
        R"({"shape": "box", "colour": "ink", "color": "ink"})",      // unknown key
        R"(["box"])",                                                // not an object
    };
    for (const char* b : bad) {
        // The good part goes in beside each bad one, so a count of 1 shows both that the bad part
        // was dropped and that it did not take the model with it.
        const ModelLibrary lib = WithModel(json{{"parts", json::array({good, json::parse(b)})}});
        const Model* m = lib.Find("m");
        ASSERT_NE(m, nullptr) << b;
        EXPECT_EQ(m->parts.size(), 1u) << b;
    }
    // A model with no part left, or of the wrong form, is not loaded, and its rule with it.
    for (const char* b : {R"({"parts": []})", R"({"parts": [{"shape": "cube"}]})", R"([1])",
                          R"({"parts": {}})", R"({"parts": [], "scale": 2})"}) {
        // The part in the second case has no colour, so it is skipped like those above and leaves
        // its model empty. WithModel adds one rule, for "m", so a count of 0 means that rule was
        // dropped.
        const ModelLibrary lib = WithModel(json::parse(b));
        EXPECT_EQ(lib.Find("m"), nullptr) << b;
        EXPECT_EQ(lib.ruleCount(), 0u) << b;
    }
}

TEST(ModelLibrary, SkipsBadRulesAndPaletteEntries) {
    const json model = OnePart(json::parse(R"({"shape": "box", "colour": "ink"})"));
    // Only the first and the last rule are whole. Those between fail in turn on an unknown item, a
    // missing model, no condition at all, an unknown role, an unknown shape, a name that is not
    // text, an unknown number source, a fractional numberAdd, an unknown key, and not being an
    // object.
    const json rules = json::parse(R"({"rules": [
        {"item": "Sung", "model": "m"},
        {"item": "Bazooka", "model": "m"},
        {"name": "X", "model": "missing"},
        {"model": "m"},
        {"role": "hero", "model": "m"},
        {"shape": "blob", "model": "m"},
        {"name": 3, "model": "m"},
        {"name": "X", "model": "m", "number": "shoe size"},
        {"name": "X", "model": "m", "numberAdd": 0.5},
        {"name": "X", "model": "m", "colour": "ink"},
        "m",
        {"tag": "Drone", "model": "m", "number": "name", "numberAdd": 1}
    ]})");
    const json palette = json::parse(R"({
      "colours": {"ink": "#000000", "bad": "#12345", "worse": "red", "worst": 3},
      "ramps": {"empty": [], "mixed": ["#000000", "blue"]}
    })");
    const ModelLibrary lib = ModelLibrary::FromJson(palette, {{"m", model}}, rules);
    EXPECT_EQ(lib.ruleCount(), 2u);
    // The checks are on whether a colour was found, not on its value: ink is black and still
    // counts as present.
    EXPECT_TRUE(lib.PaletteColour("ink"));
    EXPECT_FALSE(lib.PaletteColour("bad"));
    EXPECT_FALSE(lib.PaletteColour("worse"));
    EXPECT_FALSE(lib.PaletteColour("worst"));
    // Nothing at all, or nothing of the right form: an empty library, no crash.
    for (const json& j : {json(), json::array(), json(3)}) {
        // The same wrong value stands in for the palette, the model and the rules at once.
        const ModelLibrary none = ModelLibrary::FromJson(j, {{"m", j}}, j);
        EXPECT_EQ(none.modelCount(), 0u);
        EXPECT_EQ(none.ruleCount(), 0u);
    }
}

TEST(ModelLibrary, TheFirstRuleThatHoldsChoosesAndGivesTheNumber) {
    const json model = OnePart(json::parse(R"({"shape": "box", "colour": "ink"})"));
    // Order matters here: the Book* rule that also asks for the parent Shelf stands before the
    // plain Book* rule. The other way round, the plain one would take every book.
    const json rules = json::parse(R"({"rules": [
        {"item": "Card", "model": "card", "number": "card"},
        {"name": "Book*", "parent": "Shelf", "model": "book", "number": "name", "numberAdd": 1},
        {"name": "Book*", "model": "loose"},
        {"tag": "Sheriff", "role": "enemy", "model": "sheriff"},
        {"name": "TuSachs[*]", "model": "book", "number": "name"}
    ]})");
    const ModelLibrary lib = ModelLibrary::FromJson(
        kPalette, {{"card", model}, {"book", model}, {"loose", model}, {"sheriff", model}}, rules);
    ASSERT_EQ(lib.ruleCount(), 5u);

    ObjectFacts card;
    card.name = "KeyCards[3]";
    card.item = "Card";
    card.numbers = {{"card", 4}};
    EXPECT_EQ(lib.Choose(card).model, lib.Find("card"));
    // The rule takes its number from the facts' "card" entry, so the answer is 4 and not the 3 in
    // the object's name.
    EXPECT_EQ(lib.Choose(card).number, 4);

    ObjectFacts book;
    book.name = "Book_h2_a";
    book.parentName = "Shelf";
    EXPECT_EQ(lib.Choose(book).model, lib.Find("book"));
    // The first number in "Book_h2_a" is 2, and the rule's numberAdd of 1 makes it 3.
    EXPECT_EQ(lib.Choose(book).number, 3);
    book.parentName = "Floor";
    EXPECT_EQ(lib.Choose(book).model, lib.Find("loose"));
    // The rule for loose books names no number source, so there is no number although the name
    // still contains a 2.
    EXPECT_EQ(lib.Choose(book).number, std::nullopt);

    ObjectFacts sheriff;
    sheriff.name = "Sheriff";
    sheriff.tag = "Sheriff";
    sheriff.role = ShapeRole::Item;
    EXPECT_EQ(lib.Choose(sheriff).model, nullptr);  // every condition must hold
    sheriff.role = ShapeRole::Enemy;
    EXPECT_EQ(lib.Choose(sheriff).model, lib.Find("sheriff"));

    ObjectFacts shelf;
    // The brackets in the pattern TuSachs[*] are plain characters and the star stands for the 4,
    // which is also the number read from the name.
    shelf.name = "TuSachs[4]";
    EXPECT_EQ(lib.Choose(shelf).number, 4);
    shelf.name = "Wall";
    EXPECT_EQ(lib.Choose(shelf).model, nullptr);
}

TEST(ModelLibrary, NamePatterns) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // A star stands for any run of characters, also an empty one, and the pattern has to cover the
    // whole name: "aXbYc!" fails on its last character. In "aXbYbZc" the second star takes "YbZ".
    for (const Case& c :
         {Case{"Book*", "Book3", true}, Case{"Book*", "Book", true},
          Case{"Book*", "TheBook", false}, Case{"*[*]", "Dans[2]", true},
          Case{"*Floor*", "CallFloor4", true}, Case{"Cabin*", "Cabin", true},
          Case{"a*b*c", "aXbYbZc", true}, Case{"a*b*c", "aXbYc!", false},
          Case{"Sheriff", "Sheriff2", false}, Case{"", "", true}, Case{"*", "", true}})
        EXPECT_EQ(NameMatches(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
    EXPECT_EQ(FirstNumberIn("Book_h2_a"), 2);
    // The whole run of digits is read, 12 and not 1.
    EXPECT_EQ(FirstNumberIn("BtnFloor12"), 12);
    EXPECT_EQ(FirstNumberIn("Sheriff"), std::nullopt);
}

TEST(ModelLibrary, ColoursFromThePaletteTheObjectOrItsNumber) {
    const ModelLibrary lib = WithModel(json::parse(R"({"parts": [
        {"shape": "box", "colour": "ink"},
        {"shape": "box", "colour": {"own": "mech.steel", "slot": 1}},
        {"shape": "box", "colour": {"ramp": "card", "else": "item.gold"}}
    ]})"));
    const Model* m = lib.Find("m");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->parts.size(), 3u);
    // The lamp colour is not in the palette, so getting it back shows that it came from the
    // object.
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, lamp{0.1f, 0.9f, 0.2f, 1};
    // A plain palette colour stays the same whatever number and own colour the object has.
    EXPECT_EQ(ResolvePartColour(m->parts[0].colour, 1, lamp), (Color{0, 0, 0, 1}));
    EXPECT_EQ(ResolvePartColour(m->parts[1].colour, std::nullopt, lamp), lamp);
    EXPECT_EQ(m->parts[1].colour.slot, 1);
    // With no material of the object's own to use, the palette colour named under "own" is the
    // fallback.
    EXPECT_EQ(ResolvePartColour(m->parts[1].colour, std::nullopt, std::nullopt),
              *lib.PaletteColour("mech.steel"));
    EXPECT_EQ(ResolvePartColour(m->parts[2].colour, 0, std::nullopt), red);
    EXPECT_EQ(ResolvePartColour(m->parts[2].colour, 3, std::nullopt), blue);
    // Numbers outside the ramp still give a colour. With two colours, -1 comes round to the last
    // one, blue; holding it at the lower end would give red.
    EXPECT_EQ(ResolvePartColour(m->parts[2].colour, -1, std::nullopt), blue);
    // An object without a number has no place on the ramp, so the part takes its "else" colour.
    EXPECT_EQ(ResolvePartColour(m->parts[2].colour, std::nullopt, std::nullopt),
              *lib.PaletteColour("item.gold"));
}

TEST(ModelLibrary, DigitsLightTheirSegments) {
    // Segments lit on a seven-segment display for the digits 0 to 9: a 1 needs two, an 8 all
    // seven.
    const size_t lit[10] = {6, 2, 5, 5, 4, 5, 6, 3, 7, 6};
    for (int d = 0; d < 10; ++d) EXPECT_EQ(DigitSegments(d).size(), lit[d]) << d;
    // A number of two digits is drawn by its last: 12 gives the five segments of a 2, where its
    // first digit would give two.
    EXPECT_EQ(DigitSegments(12).size(), lit[2]);
    // The 1 is on the reader's right, who looks from +Z: -X.
    for (const glm::mat4& s : DigitSegments(1)) EXPECT_LT(s[3][0], 0);
    // Every segment stays inside the digit's box.
    for (const glm::mat4& s : DigitSegments(8))
        for (int a = 0; a < 3; ++a) EXPECT_LE(std::abs(s[3][a]) + s[a][a] / 2, 0.5f + 1e-5f);
}

TEST(ModelLibrary, ThinSideTurn) {
    Model m;
    // This box is thin across X, but without turnToThinSide the model is left as it is.
    EXPECT_EQ(ModelTurn(m, {0.3f, 3, 3}), glm::mat4(1.0f));
    m.turnToThinSide = true;
    // With the flag set, a box already thin across Z, like the model, needs no turn either.
    EXPECT_EQ(ModelTurn(m, {3, 3, 0.3f}), glm::mat4(1.0f));
    // A door thin across X: the model's Z (its thin side) turned onto X.
    const glm::vec4 z = ModelTurn(m, {0.3f, 3, 3}) * glm::vec4(0, 0, 1, 0);
    // A quarter turn either way puts the thin side on X, so only the size is checked; the
    // tolerance allows for rounding in the rotation.
    EXPECT_NEAR(std::abs(z.x), 1, 1e-5f);
    EXPECT_NEAR(z.z, 0, 1e-5f);
}

// The temporary stream closes at the end of the statement, so the text is in the file before a
// test loads it.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// A directory of files: the good ones load, each bad one is logged and skipped.
TEST(ModelLibrary, LoadsADirectorySkippingWhatCannotBeRead) {
    test::TempDir dir;
    Write(dir.path() / "palette.json", kPalette.dump());
    // The bullet model below is cut off in the middle of its JSON, so the second rule loses its
    // model and one rule remains.
    Write(dir.path() / "bindings.json",
          R"({"rules": [{"item": "Sung", "model": "gun"}, {"item": "Dan", "model": "bullet"}]})");
    Write(dir.path() / "gun.model.json", R"({"parts": [{"shape": "box", "colour": "ink"}]})");
    Write(dir.path() / "bullet.model.json", "{\"parts\": [");
    Write(dir.path() / "notes.txt", "not a model");
    // A directory with a model file's name gets past a check of the name alone and fails only when
    // it is read.
    std::filesystem::create_directory(dir.path() / "dir.model.json");
    LogCapture log;
    const ModelLibrary lib = ModelLibrary::Load(dir.path());
    // The model's name is the file name without ".model.json".
    EXPECT_EQ(lib.modelNames(), std::vector<std::string>{"gun"});
    EXPECT_EQ(lib.ruleCount(), 1u);
    EXPECT_TRUE(log.Contains("bullet.model.json is not valid JSON"));
    EXPECT_TRUE(log.Contains("dir.model.json cannot be read"));

    // No directory at all: nothing, said once per file, and no crash.
    const ModelLibrary none = ModelLibrary::Load(dir.path() / "absent");
    EXPECT_EQ(none.modelCount(), 0u);
    EXPECT_EQ(none.ruleCount(), 0u);
}

}  // namespace
}  // namespace gw::desktop
