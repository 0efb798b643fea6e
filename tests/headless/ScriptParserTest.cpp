/*
 * Feeds script text to the parser and checks the typed commands, checks and selectors that come
 * out, or the error text when a line is refused. Most tests go through ParseLine, which handles
 * one line without any file around it; As and CheckOf then unwrap the variant inside the result
 * and fail the test if it holds another type. ParseScript is used where whole files matter: line
 * numbers, line endings, macros and the collection of several errors. No game is started here, so
 * names such as Coin or MenuGame are plain text to these tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "headless/ScriptParser.h"

namespace gw::play {
namespace {

// The command of a line that must parse as a T (moved out, so it outlives the parse result).
template <class T>
T As(LineResult r) {
    // A refused line is reported with the parser's own message, and the function still goes on to
    // return a default T, so the caller's remaining expectations run too.
    EXPECT_TRUE(r.ok) << r.error;
    // The parameter is this function's own copy, so moving the command out of it below disturbs
    // nobody else.
    T* p = std::get_if<T>(&r.action.v);
    EXPECT_NE(p, nullptr) << "the line parsed as another command";
    return p ? std::move(*p) : T{};
}

// Returns a copy, since callers often pass a check that lives inside a temporary command which is
// gone after the statement.
template <class T>
T CheckOf(const Check& c) {
    const T* p = std::get_if<T>(&c);
    EXPECT_NE(p, nullptr) << "the check parsed as another check";
    return p ? *p : T{};
}

// Optional parts are tested both given and left out, so the default values checked here are part
// of the script language: changing one changes what existing scripts do.
TEST(ScriptParserTest, EveryCommand) {
    {
        const auto c = As<PrefsCmd>(ParseLine("prefs Coin 12"));
        EXPECT_EQ(c.key, "Coin");
        // std::get throws if the variant holds another type, so this also proves that 12 was
        // stored as an integer. The next lines do the same for 0.5 as a float and a quoted value
        // as a string.
        EXPECT_EQ(std::get<int>(c.value), 12);
    }
    EXPECT_FLOAT_EQ(std::get<float>(As<PrefsCmd>(ParseLine("prefs Sensitivity 0.5")).value), 0.5f);
    EXPECT_EQ(std::get<std::string>(As<PrefsCmd>(ParseLine("prefs Language \"Tieng Viet\"")).value),
              "Tieng Viet");
    EXPECT_EQ(std::get<int>(As<PrefsCmd>(ParseLine("prefs Level -3")).value), -3);
    // There are no fields to compare; the type check inside As is the whole test.
    As<StartCmd>(ParseLine("start"));
    EXPECT_DOUBLE_EQ(As<WaitCmd>(ParseLine("wait 1.25")).seconds, 1.25);
    EXPECT_EQ(As<FramesCmd>(ParseLine("frames 30")).frames, 30);
    {
        const auto c = As<UntilCmd>(ParseLine("until scene == MenuGame within 12"));
        EXPECT_DOUBLE_EQ(c.within, 12);
        EXPECT_EQ(CheckOf<SceneCheck>(c.check).name, "MenuGame");
    }
    // Without "within" the wait is limited to 60 seconds rather than being endless.
    EXPECT_DOUBLE_EQ(As<UntilCmd>(ParseLine("until active Panel")).within, 60);
    As<ExpectCmd>(ParseLine("expect timescale == 0"));
    // A slash separates the names of a path, while an index in brackets stays part of its name.
    // The text chapterMenus[1]/btnLockChapter therefore gives two entries, the first still ending
    // in [1].
    EXPECT_EQ(As<ClickCmd>(ParseLine("click chapterMenus[1]/btnLockChapter")).target.path,
              (std::vector<std::string>{"chapterMenus[1]", "btnLockChapter"}));
    {
        const auto c = As<KeyCmd>(ParseLine("key down Space"));
        EXPECT_EQ(c.action, KeyAction::Down);
        EXPECT_EQ(c.key, KeyCode::Space);
    }
    EXPECT_EQ(As<KeyCmd>(ParseLine("key up A")).action, KeyAction::Up);
    EXPECT_EQ(As<KeyCmd>(ParseLine("key tap Escape")).key, KeyCode::Escape);
    EXPECT_EQ(As<KeyCmd>(ParseLine("key tap UpArrow")).key, KeyCode::UpArrow);
    {
        const auto c = As<AxisCmd>(ParseLine("axis 0 1 for 2"));
        // The horizontal value comes first and the vertical second, so "0 1" must leave the 1 in
        // v.
        EXPECT_FLOAT_EQ(c.v, 1);
        EXPECT_DOUBLE_EQ(c.seconds, 2);
    }
    EXPECT_FLOAT_EQ(As<StickCmd>(ParseLine("stick -0.5 0 for 1")).h, -0.5f);
    {
        const auto c = As<DragCmd>(ParseLine("drag 300 -40 for 0.5"));
        EXPECT_FLOAT_EQ(c.dx, 300);
        EXPECT_FLOAT_EQ(c.dy, -40);
    }
    EXPECT_FLOAT_EQ(As<TapCmd>(ParseLine("tap 0.5 0.25")).y, 0.25f);
    // The suffix is kept as text, so 03 does not lose its leading zero.
    EXPECT_EQ(As<TeleportCmd>(ParseLine("teleport tag:PointSave:03")).target.suffix, "03");
    // The distance may be left out and is then 2; walk, tested below, uses 1 instead.
    EXPECT_FLOAT_EQ(As<ApproachCmd>(ParseLine("approach item:pin")).distance, 2);
    EXPECT_FLOAT_EQ(As<ApproachCmd>(ParseLine("approach item:pin 3.5")).distance, 3.5f);
    EXPECT_EQ(As<LookCmd>(ParseLine("look type:ProccessSheriff")).target.typeName,
              "ProccessSheriff");
    EXPECT_DOUBLE_EQ(As<FollowCmd>(ParseLine("follow Sheriff for 4")).seconds, 4);
    {
        const auto plain = As<WalkCmd>(ParseLine("walk Save_04"));
        EXPECT_FLOAT_EQ(plain.distance, 1);
        EXPECT_DOUBLE_EQ(plain.within, 60);
        const auto full = As<WalkCmd>(ParseLine("walk item:pin 1.5 within 20"));
        EXPECT_FLOAT_EQ(full.distance, 1.5f);
        EXPECT_DOUBLE_EQ(full.within, 20);
        // The distance and the time limit are optional independently of each other: here "within"
        // directly follows the target and must not be taken for a distance.
        EXPECT_DOUBLE_EQ(As<WalkCmd>(ParseLine("walk Save_04 within 5")).within, 5);
    }
    {
        const auto c = As<AdsCmd>(ParseLine("ads rewarded earned"));
        // The outcome words depend on the format. Rewarded takes earned, closed, none or fail,
        // while interstitial takes ready or none; the table of bad lines checks that the sets are
        // not mixed.
        EXPECT_EQ(c.format, AdFormat::Rewarded);
        EXPECT_EQ(c.outcome, AdOutcome::Earned);
    }
    EXPECT_EQ(As<AdsCmd>(ParseLine("ads rewarded fail")).outcome, AdOutcome::Fail);
    EXPECT_EQ(As<AdsCmd>(ParseLine("ads interstitial ready")).format, AdFormat::Interstitial);
    EXPECT_EQ(As<AdsCmd>(ParseLine("ads appopen none")).outcome, AdOutcome::None);
    EXPECT_FALSE(As<NetworkCmd>(ParseLine("network off")).reachable);
    EXPECT_EQ(As<LanguageCmd>(ParseLine("language ChineseTraditional")).name, "ChineseTraditional");
    EXPECT_EQ(As<PlatformCmd>(ParseLine("platform android")).platform, PlatformKind::Android);
    EXPECT_TRUE(As<AppCmd>(ParseLine("app pause")).paused);
    EXPECT_FALSE(As<AppCmd>(ParseLine("app resume")).paused);
    {
        const auto c = As<IfCmd>(ParseLine("if active ClosedPopup then click ClosedPopup"));
        EXPECT_TRUE(CheckOf<ActiveCheck>(c.check).active);
        // The nested command is dereferenced on the next line, so a null pointer has to end the
        // test here.
        ASSERT_TRUE(c.then);
        EXPECT_TRUE(std::holds_alternative<ClickCmd>(c.then->v));
    }
}

// Covers the conditions that expect, until and if share, reached through expect. Checks that count
// something may leave out the comparison, which then means at least one.
TEST(ScriptParserTest, EveryCheck) {
    // Puts "expect " in front of the text, so the cases below show the check by itself.
    auto check = [](const std::string& text) {
        return As<ExpectCmd>(ParseLine("expect " + text)).check;
    };
    {
        const auto c = CheckOf<PrefCheck>(check("pref Coin >= 3"));
        EXPECT_EQ(c.op, CompareOp::Ge);
        EXPECT_EQ(std::get<int>(c.value), 3);
    }
    EXPECT_EQ(
        std::get<std::string>(CheckOf<PrefCheck>(check("pref Language == \"Russian\"")).value),
        "Russian");
    {
        const auto c = CheckOf<EventCheck>(check("event pickup_Card"));
        // With no comparison written, "event pickup_Card" is read as "event pickup_Card >= 1": it
        // asks whether the event happened, not how many times.
        EXPECT_EQ(c.op, CompareOp::Ge);
        EXPECT_EQ(c.count, 1);
    }
    {
        const auto c = CheckOf<EventCheck>(check("event LosedGame_2_1 == 0"));
        EXPECT_EQ(c.op, CompareOp::Eq);
        EXPECT_EQ(c.count, 0);
    }
    // The word inactive has no type of its own; it gives an ActiveCheck with the flag turned off.
    EXPECT_FALSE(CheckOf<ActiveCheck>(check("inactive UiMission[5]")).active);
    {
        const auto c = CheckOf<StatusCheck>(check("status Door != 2"));
        EXPECT_EQ(c.op, CompareOp::Ne);
        EXPECT_EQ(c.value, 2);
    }
    EXPECT_EQ(CheckOf<TextCheck>(check("text Canvas/Title == \"Chapter 1: Station\"")).text,
              "Chapter 1: Station");
    EXPECT_EQ(CheckOf<SceneCheck>(check("scene != Loading")).op, CompareOp::Ne);
    EXPECT_DOUBLE_EQ(CheckOf<TimeScaleCheck>(check("timescale < 0.5")).value, 0.5);
    EXPECT_EQ(CheckOf<SoundCheck>(check("sound PickItem >= 2")).count, 2);
    // Quotes let a clip name contain a blank; without them "Item" would be read as a separate
    // word.
    EXPECT_EQ(CheckOf<SoundCheck>(check("sound \"Pick Item\"")).clip, "Pick Item");
    EXPECT_FALSE(CheckOf<SoundCheck>(check("sound FootStep")).heardOnly);
    {
        // The words heard and sound share SoundCheck and differ in heardOnly, which the line above
        // shows to be off for sound. A comparison works the same way after either word.
        const auto c = CheckOf<SoundCheck>(check("heard FootStep == 0"));
        EXPECT_TRUE(c.heardOnly);
        EXPECT_EQ(c.clip, "FootStep");
        EXPECT_EQ(c.op, CompareOp::Eq);
        EXPECT_EQ(c.count, 0);
    }
    {
        const auto c = CheckOf<AdShownCheck>(check("ad appopen"));
        EXPECT_EQ(c.format, AdFormat::AppOpen);
        EXPECT_EQ(c.op, CompareOp::Ge);
        EXPECT_EQ(c.count, 1);
    }
    {
        const auto c = CheckOf<AdShownCheck>(check("ad rewarded == 0"));
        EXPECT_EQ(c.format, AdFormat::Rewarded);
        EXPECT_EQ(c.op, CompareOp::Eq);
        EXPECT_EQ(c.count, 0);
    }
    EXPECT_EQ(CheckOf<AdShownCheck>(check("ad interstitial < 2")).format, AdFormat::Interstitial);
    {
        const auto c = CheckOf<NearCheck>(check("near Player item:Dan 1.5"));
        // The first name is a plain path and the second an item selector, so the two ends of a
        // near check may be of different kinds.
        EXPECT_EQ(c.b.kind, Selector::Kind::Item);
        EXPECT_EQ(c.b.item, IdItem::Dan);
        EXPECT_DOUBLE_EQ(c.distance, 1.5);
    }
}

// Uses click as a carrier, because it takes a selector and nothing else.
TEST(ScriptParserTest, Selectors) {
    auto sel = [](const std::string& s) { return As<ClickCmd>(ParseLine("click " + s)).target; };
    EXPECT_EQ(sel("item:NutBam").item, IdItem::NutBam);
    // Item names are matched to the enumerators as spelled, including the lower-case pin.
    EXPECT_EQ(sel("item:pin").item, IdItem::pin);
    {
        // The text after the tag: prefix is split at the next colon, giving the tag SetCamera and
        // the name suffix 1.
        const Selector s = sel("tag:SetCamera:1");
        EXPECT_EQ(s.kind, Selector::Kind::Tag);
        EXPECT_EQ(s.tag, "SetCamera");
        EXPECT_EQ(s.suffix, "1");
    }
    // Leaving out the suffix is allowed and gives an empty string, but a colon with nothing behind
    // it is an error, as the row "click tag:PointSave:" below shows.
    EXPECT_TRUE(sel("tag:PointSave").suffix.empty());
    EXPECT_EQ(sel("UiMission[5]").path, std::vector<std::string>{"UiMission[5]"});
    // A quoted name may hold blanks and colons; it is a path, never a prefixed selector.
    EXPECT_EQ(sel("\"Main Camera/a:b\"").path, (std::vector<std::string>{"Main Camera", "a:b"}));
}

// Pairs a faulty line with a piece of the message it must produce. A piece is enough, so wording
// around it may change, but the part that tells a script's author what is wrong must stay.
TEST(ScriptParserTest, BadLinesSayWhy) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // Numbers are stricter here than in the C library: 1e3, .5, 1., 0x10 and nan are refused as
    // not decimal, though strtod would take them. Ranges are checked too, so "axis 2 0 for 1"
    // fails because 2 lies outside -1..1, and leftover words are errors rather than being ignored.
    // A new command or check should get a row for a missing argument and one for a wrong argument.
    const Case cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"walk Save_04 -1", "must not be negative"},
        {"walk Save_04 1 within", "missing a number of seconds"},
        {"walk Save_04 1 2", "unexpected \"2\""},
        {"wait", "missing a number of seconds"},
        {"wait soon", "expected a number of seconds"},
        {"wait -1", "must not be negative"},
        {"wait 1e3", "decimal"},
        {"wait .5", "decimal"},
        {"wait 1.", "decimal"},
        {"wait 0x10", "decimal"},
        {"wait nan", "decimal"},
        {"wait 99999999", "out of range"},
        {"frames 2.5", "whole number"},
        {"frames -1", "whole number"},
        {"wait 1 2", "unexpected \"2\""},
        {"prefs Coin", "missing a value"},
        {"prefs Coin 99999999999", "out of the integer range"},
        {"prefs Coin abc", "expected an integer"},
        {"expect pref Coin = 3", "expected a comparison"},
        {"expect frob 3", "unknown check \"frob\""},
        {"expect", "missing a check"},
        {"expect text Title == Hello", "expected a quoted text"},
        {"expect text Title < \"a\"", "only == and !="},
        {"expect scene > Loading", "only == and !="},
        {"expect near A B", "missing a distance"},
        {"expect event x >= many", "whole number"},
        {"until active A within", "missing a number of seconds"},
        {"until active A after 3", "unexpected \"after\""},
        {"click item:Gun", "unknown item kind \"Gun\""},
        {"click item:", "unknown item kind \"\""},
        {"click tag:", "empty tag"},
        {"click tag:PointSave:", "empty name suffix"},
        {"click type:Proccess-Sheriff", "expected a class name"},
        {"click foo:bar", "unknown selector kind \"foo:\""},
        {"click A//B", "empty name"},
        {"click /A", "empty name"},
        {"click A/", "empty name"},
        {"click", "missing a selector"},
        {"key press Space", "expected down, up or tap"},
        {"key tap Hyper", "unknown key Hyper"},
        {"axis 2 0 for 1", "must lie in -1..1"},
        {"axis 0 0 1", "expected \"for\""},
        {"stick 0 0 for", "missing a number of seconds"},
        {"tap 1.5 0", "must lie in 0..1"},
        {"approach A -1", "must not be negative"},
        {"ads rewarded ready", "expected earned, closed, none or fail"},
        {"ads interstitial earned", "expected ready or none"},
        {"ads banner ready", "expected rewarded, interstitial or appopen"},
        {"network maybe", "expected on or off"},
        {"language 7", "expected a language name"},
        {"language Klingon", "unknown language \"Klingon\""},
        {"platform web", "expected desktop, android or ios"},
        {"app sleep", "expected pause or resume"},
        {"app", "missing pause or resume"},
        {"expect ad banner", "expected rewarded, interstitial or appopen"},
        {"if active A click A", "expected \"then\""},
        {"if active A then", "missing a command"},
        {"if active A then jump", "unknown command \"jump\""},
        {"click \"open", "unterminated quoted text"},
        {"click \"a\"b", "followed by a blank"},
        {"click a\"b\"", "stray quote"},
        {"\"wait\" 1", "a command is a bare word"},
    };
    for (const Case& c : cases) {
        const LineResult r = ParseLine(c.line);
        // These are expectations, not assertions, so one wrong message does not hide the rows
        // after it.
        EXPECT_FALSE(r.ok) << c.line;
        EXPECT_NE(r.error.find(c.reason), std::string::npos)
            << c.line << "\n  said: " << r.error << "\n  wanted: " << c.reason;
    }
}

TEST(ScriptParserTest, CommentsBlanksAndQuotes) {
    // A line with nothing to run sets the empty flag, which keeps it apart from both a command and
    // an error.
    EXPECT_TRUE(ParseLine("").empty);
    EXPECT_TRUE(ParseLine("   \t ").empty);
    EXPECT_TRUE(ParseLine("# a comment").empty);
    EXPECT_EQ(As<WaitCmd>(ParseLine("  wait 2   # two seconds")).seconds, 2);
    // The comment sign ends a word even with no blank before it, so "2#tight" is the number 2.
    EXPECT_EQ(As<WaitCmd>(ParseLine("wait 2#tight")).seconds, 2);
    // A '#' inside quotes is text.
    EXPECT_EQ(
        CheckOf<TextCheck>(As<ExpectCmd>(ParseLine("expect text T == \"No #1\" # c")).check).text,
        "No #1");
    // The raw literal passes the backslashes to the parser unchanged. Inside quotes, a backslash
    // before a quote gives a quote and a doubled backslash gives one, so the text becomes say "hi"
    // \o/ with a single backslash left.
    EXPECT_EQ(
        CheckOf<TextCheck>(As<ExpectCmd>(ParseLine(R"(expect text T == "say \"hi\" \\o/")")).check)
            .text,
        R"(say "hi" \o/)");
    // An empty pair of quotes is a real, empty value, not a missing one.
    EXPECT_EQ(CheckOf<TextCheck>(As<ExpectCmd>(ParseLine("expect text T == \"\"")).check).text, "");
}

TEST(ScriptParserTest, WholeFileReportsEveryBadLineAndKeepsLineNumbers) {
    const std::string text =
        "# boot\r\n"
        "prefs Coin 3\r\n"
        "\r\n"
        "wait x\n"
        "until scene == MenuGame within 10\n"
        "click foo:bar\n"
        "expect pref Coin == 3";
    const ParseResult r = ParseScript(text, "t.play");
    EXPECT_EQ(r.script.file, "t.play");
    // The size is asserted before the entries are indexed, as reading past a shorter list would be
    // undefined.
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_EQ(r.errors[0].line, 4);
    EXPECT_EQ(r.errors[0].source, "wait x");
    EXPECT_EQ(r.errors[1].line, 6);
    ASSERT_EQ(r.script.commands.size(), 3u);
    EXPECT_EQ(r.script.commands[0].line, 2);
    EXPECT_EQ(r.script.commands[0].source, "prefs Coin 3");  // no carriage return
    EXPECT_EQ(r.script.commands[2].line, 7);
}

TEST(ScriptParserTest, OddBytesNeverCrash) {
    // The length is given because a plain C string would stop at the NUL. The 8 bytes are the six
    // of "wait 1", the NUL and the x.
    const std::string nul("wait 1\0x", 8);
    const ParseResult r = ParseScript(nul, "n.play");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].message.find("NUL"), std::string::npos);
    EXPECT_FALSE(ParseLine("\xff\xfe wait").ok);
    EXPECT_TRUE(ParseScript("", "e.play").ok());
    EXPECT_TRUE(ParseScript("\n\n\n", "e.play").script.commands.empty());
    // Twenty nested ifs must be refused, although a single one is valid, so the nesting depth has
    // a limit below twenty. The exact limit is not fixed by this test.
    std::string deep;
    for (int i = 0; i < 20; ++i) deep += "if active A then ";
    deep += "wait 1";
    EXPECT_FALSE(ParseLine(deep).ok);
}

// `define NAME` ... `end` writes a sequence once; `use NAME` puts its commands there.
TEST(ScriptParserTest, MacrosExpandWhereTheyAreUsed) {
    const char* text =
        "define pickup   # take what is in view\n"  // 1
        "click Btn_interact\n"                      // 2
        "\n"                                        // 3
        "if active ClosedPopup then click ClosedPopup\n"
        "end\n"          // 5
        "wait 1\n"       // 6
        "use pickup\n"   // 7
        "use pickup\n";  // 8
    const ParseResult r = ParseScript(text, "m.play");
    ASSERT_TRUE(r.ok()) << r.errors[0].message;
    const std::vector<Command>& c = r.script.commands;
    ASSERT_EQ(c.size(), 5u) << "the definition itself runs nothing";
    EXPECT_EQ(c[0].line, 6);
    // Zero marks a command written directly in the script; line numbers start at 1, so it cannot
    // be mistaken for a real line.
    EXPECT_EQ(c[0].definedAt, 0);
    // An expanded command carries two positions: line is where the macro was used, and definedAt
    // is where the command was written in the body. The first use therefore gives 7 with 2 and 7
    // with 4, the second 8 with 2 and 8 with 4.
    const int lines[] = {7, 7, 8, 8};
    const int defined[] = {2, 4, 2, 4};
    for (int i = 0; i < 4; ++i) {
        // The offset of one skips the wait in front of the expanded commands.
        EXPECT_EQ(c[i + 1].line, lines[i]) << i;
        EXPECT_EQ(c[i + 1].definedAt, defined[i]) << i;
        EXPECT_EQ(c[i + 1].useSource, "use pickup") << i;
    }
    EXPECT_TRUE(std::holds_alternative<ClickCmd>(c[1].action.v));
    // The source stays the text of the body's line, while useSource holds the line that brought it
    // in, so a report can show both.
    EXPECT_EQ(c[1].source, "click Btn_interact");
    EXPECT_TRUE(std::holds_alternative<IfCmd>(c[2].action.v));
    // An empty macro is allowed and runs nothing; the words stay usable elsewhere.
    const ParseResult empty =
        ParseScript("define nothing\nend\nuse nothing\nkey tap E\n", "e.play");
    ASSERT_TRUE(empty.ok());
    ASSERT_EQ(empty.script.commands.size(), 1u);
    EXPECT_EQ(empty.script.commands[0].line, 4);
}

TEST(ScriptParserTest, BadMacrosAreReportedAtTheirLines) {
    struct Case {
        const char* text;
        int line;         // of the error
        const char* why;  // part of its message
    };
    const Case cases[] = {
        {"wait 1\nuse pickup\n", 2, "unknown macro \"pickup\""},
        {"use later\ndefine later\nend\n", 1, "unknown macro \"later\""},
        {"define a\nwait 1\nend\ndefine a\nwait 2\nend\n", 4, "already defined at line 1"},
        {"define a\ndefine b\nend\n", 2, "a define inside the define at line 1"},
        {"define a\nend\ndefine b\nuse a\nend\n", 4, "macros do not nest"},
        {"define a\nuse a\nend\n", 2, "macros do not nest"},
        {"wait 1\nend\n", 2, "\"end\" without a define"},
        {"define a\nwait 1\n", 1, "this define has no \"end\""},
        {"define\nend\n", 1, "needs a macro name"},
        {"define \"a b\"\nend\n", 1, "bad macro name"},
        {"define 9lives\nend\n", 1, "bad macro name"},
        {"define a b\nend\n", 1, "unexpected \"b\""},
        {"define a\nend now\n", 2, "takes nothing after it"},
        {"use\n", 1, "needs a macro name"},
        {"define a\nend\nuse a twice\n", 3, "unexpected \"twice\""},
        // A bad line inside a definition is reported where it is written, once.
        {"define a\nwait x\nend\nuse a\nuse a\n", 2, "number"},
    };
    for (const Case& c : cases) {
        const ParseResult r = ParseScript(c.text, "b.play");
        // Exactly one error means that a fault must not cause a second one. In "define a, define
        // b, end" the inner define opens nothing, so the single end closes a; a define without a
        // name still takes its end, or that end would be reported as stray. In the last row the
        // bad body is used twice and still reported once.
        ASSERT_EQ(r.errors.size(), 1u) << c.text;
        EXPECT_EQ(r.errors[0].line, c.line) << c.text;
        EXPECT_NE(r.errors[0].message.find(c.why), std::string::npos) << c.text << "\n"
                                                                      << r.errors[0].message;
    }
    // A redefinition keeps the first definition; a define with two faults says both.
    const ParseResult twice =
        ParseScript("define a\nwait 1\nend\ndefine a\nwait 2\nend\nuse a\n", "t.play");
    ASSERT_EQ(twice.script.commands.size(), 1u);
    EXPECT_EQ(twice.script.commands[0].definedAt, 2);
    const ParseResult open = ParseScript("define a\nend\ndefine a\nwait 1\n", "o.play");
    ASSERT_EQ(open.errors.size(), 1u);
    EXPECT_NE(open.errors[0].message.find("already defined"), std::string::npos);
    EXPECT_NE(open.errors[0].message.find("no \"end\""), std::string::npos);
}

// Commands that set up the surroundings may come before the game starts, so they must not start
// it; start itself needs no implicit one. The others need a running game, even "wait 0", which
// lasts no time.
TEST(ScriptParserTest, ImplicitStart) {
    auto causes = [](const char* line) { return CausesImplicitStart(ParseLine(line).action); };
    EXPECT_FALSE(causes("prefs A 1"));
    EXPECT_FALSE(causes("ads rewarded none"));
    EXPECT_FALSE(causes("network off"));
    EXPECT_FALSE(causes("language Russian"));
    EXPECT_FALSE(causes("platform ios"));
    EXPECT_FALSE(causes("start"));
    EXPECT_TRUE(causes("app pause"));
    EXPECT_TRUE(causes("wait 0"));
    EXPECT_TRUE(causes("expect scene == Loading"));
    // The if decides for itself: it counts as needing the game although the command after then is
    // a prefs line, which alone would not.
    EXPECT_TRUE(causes("if active A then prefs A 1"));
}

}  // namespace
}  // namespace gw::play
