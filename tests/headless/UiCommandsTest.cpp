/*
 * Runs the script commands that act on the user interface against a small canvas built for the
 * purpose, and checks what the widgets received. Play parses a text and hands it to a
 * ScriptRunner, whose fresh game gets the test canvas registered as its Loading scene. While the
 * script runs, a probe component copies the joystick and drag input of each update into a UiSeen
 * owned by the test, which reads it after the run. The last test leaves the runner out and drives
 * a Game and a Transcript directly.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/DragField.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "headless/ScriptParser.h"
#include "headless/ScriptRunner.h"
#include "headless/Transcript.h"
#include "player/FixedTouchField.h"

namespace gw::play {
namespace {

// Lives in the test and not in the scene, so the results can still be read once the run is over.
// The scene's objects write to it by reference, so it has to outlive them.
struct UiSeen {
    int playClicks = 0;
    Vec2 stick{0, 0};     // the joystick's input at the last update
    Vec2 stickMax{0, 0};  // and the largest seen
    Vec2 dragged{0, 0};   // the look field's movement, summed over the frames
};

class UiProbe : public Behaviour {
    GW_COMPONENT(UiProbe, Behaviour);

  public:
    UiProbe(UiSeen& seen, FloatingJoystick& j, DragField& d) : seen_(seen), joy_(j), drag_(d) {}
    void Update() override {
        seen_.stick = joy_.Direction();
        // The longest input is kept apart because the stick is back at zero by the time the script
        // ends.
        if (glm::length(seen_.stick) > glm::length(seen_.stickMax)) seen_.stickMax = seen_.stick;
        seen_.dragged += drag_.delta();
    }

  private:
    UiSeen& seen_;
    FloatingJoystick& joy_;
    DragField& drag_;
};

// Canvas units are pixels here: the 1280 x 720 screen is the reference size.
GameObject& Place(Scene& s, GameObject& parent, const char* name, Vec2 pos, Vec2 size) {
    // Anchors and pivot are all at the lower left, so pos is the offset of the element's lower
    // left corner from its parent's. Play, at (100, 100) with size (200, 80), therefore spans x
    // 100 to 300 and y 100 to 180.
    GameObject& g = s.CreateObject(name, &parent.transform());
    RectTransform& rt = RectTransform::Ensure(g);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return g;
}

void BuildUiRoom(Scene& s, UiSeen& seen) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasScaler>().SetMatchWidthOrHeight(1);

    // The look field under everything on the right half.
    GameObject& look = Place(s, canvas, "LookField", {640, 0}, {640, 720});
    // Fully transparent, so it draws nothing, but it gives the field an area that a press can hit.
    look.AddComponent<Image>().SetAlpha(0);
    DragField& drag = look.AddComponent<DragField>();

    GameObject& play = Place(s, canvas, "Play", {100, 100}, {200, 80});
    play.AddComponent<Image>();
    play.AddComponent<Button>().onClick().AddListener([&seen] { ++seen.playClicks; });
    // The label is a child with no Button of its own: clicking it is refused, while asking for the
    // text of Play reads it.
    Place(s, play, "Label", {0, 0}, {200, 80}).AddComponent<Text>().SetText("Play");

    // Serves two tests: its button cannot be pressed, and neither it nor a child carries a text.
    GameObject& locked = Place(s, canvas, "Locked", {100, 200}, {200, 80});
    locked.AddComponent<Image>();
    locked.AddComponent<Button>().SetInteractable(false);

    Place(s, canvas, "Title", {400, 600}, {400, 80}).AddComponent<Text>().SetText("Gloamwick");
    Place(s, canvas, "Popup", {400, 300}, {200, 200}).SetActive(false);

    GameObject& area = Place(s, canvas, "Joystick", {0, 400}, {400, 300});
    area.AddComponent<Image>().SetAlpha(0);
    GameObject& pad = Place(s, area, "Background", {0, 0}, {100, 100});
    pad.AddComponent<Image>();
    // Place puts the pivot in the corner; in the middle, the pad's position is that of its centre.
    RectTransform::Ensure(pad).SetPivot({0.5f, 0.5f});
    FloatingJoystick& joy = area.AddComponent<FloatingJoystick>();
    joy.SetBackground(&RectTransform::Ensure(pad));

    // Made after the widgets it reads, so that its update follows theirs in the frame.
    s.CreateObject("Probe").AddComponent<UiProbe>(seen, joy, drag);
}

struct Played {
    bool passed = false;
    std::string out;
};

Played Play(const std::string& text, UiSeen& seen) {
    const ParseResult parsed = ParseScript(text, "ui.play");
    EXPECT_TRUE(parsed.ok());
    std::ostringstream out;
    ScriptRunner runner({}, out);
    // The scene has to be registered before the game starts loading, so it is done in the hook for
    // a new game and not after Play.
    runner.onFreshGame = [&](Game& g) {
        g.engine().scenes().Register("Loading", 0, [&](Scene& s) { BuildUiRoom(s, seen); });
    };
    Played p;
    p.passed = runner.Play(parsed.script);
    p.out = out.str();
    return p;
}

// One click uses the bare name and the other the path, and no wait stands between them or after
// them, so both callbacks must have run by the end of the script.
TEST(UiCommandsTest, ClickRunsTheCallbacksAtOnce) {
    UiSeen seen;
    const Played p = Play("click Play\nclick Canvas/Play\n", seen);
    EXPECT_TRUE(p.passed) << p.out;
    EXPECT_EQ(seen.playClicks, 2);
}

TEST(UiCommandsTest, ClickRefusesWhatAPlayerCouldNotPress) {
    struct Case {
        const char* line;
        const char* why;
    };
    // Each line fails for its own reason: no button on the object itself, a button switched off,
    // and an inactive object. The message is checked too, so that a refusal for the wrong reason
    // does not pass.
    for (const Case& c : {Case{"click Play/Label", "Canvas/Play/Label is not a button"},
                          Case{"click Locked", "the button Canvas/Locked is not interactable"},
                          Case{"click Popup", "Popup is not active in the hierarchy"}}) {
        UiSeen seen;
        const Played p = Play(std::string(c.line) + "\n", seen);
        EXPECT_FALSE(p.passed);
        EXPECT_NE(p.out.find(c.why), std::string::npos) << c.line << "\n" << p.out;
    }
}

TEST(UiCommandsTest, TextReadsTheObjectOrItsLabel) {
    UiSeen seen;
    EXPECT_TRUE(Play("expect text Title == \"Gloamwick\"\nexpect text Play == \"Play\"\n"
                     "expect text Title != \"Play\"\n",
                     seen)
                    .passed);
    const Played p = Play("expect text Title == \"Menu\"\n", seen);
    EXPECT_NE(p.out.find("text of Title is \"Gloamwick\""), std::string::npos) << p.out;
    // Having no text is reported as such and does not count as equal to an empty one.
    const Played none = Play("expect text Locked == \"\"\n", seen);
    EXPECT_NE(none.out.find("Canvas/Locked shows no text"), std::string::npos) << none.out;
}

TEST(UiCommandsTest, StickHoldsTheJoystickThenLetsGo) {
    UiSeen seen;
    // The vector has length 1 (0.36 + 0.64), so it is a full push that needs no shortening, and
    // both components should arrive unchanged.
    const Played p = Play("stick 0.6 -0.8 for 0.5\n", seen);
    EXPECT_TRUE(p.passed) << p.out;
    EXPECT_NEAR(seen.stickMax.x, 0.6f, 1e-4f);
    EXPECT_NEAR(seen.stickMax.y, -0.8f, 1e-4f);
    EXPECT_EQ(seen.stick, Vec2(0, 0)) << "released after the hold";
}

TEST(UiCommandsTest, DragMovesTheLookFieldAtTheGivenRate) {
    UiSeen seen;
    // 30 frames; the first moves nothing: 29 frames of 2 and 1 pixels.
    const Played p = Play("drag 120 60 for 0.5\n", seen);
    EXPECT_TRUE(p.passed) << p.out;
    // At 60 frames a second, 120 pixels a second is 2 a frame and 60 is 1, so 29 moving frames
    // give 58 and 29.
    EXPECT_NEAR(seen.dragged.x, 58, 1e-3f);
    EXPECT_NEAR(seen.dragged.y, 29, 1e-3f);
}

class TouchSum : public Behaviour {
    GW_COMPONENT(TouchSum, Behaviour);

  public:
    TouchSum(Vec2& sum, FixedTouchField& f) : sum_(sum), field_(f) {}
    // Runs after the field's own update in the frame list (added later).
    void Update() override { sum_ += field_.TouchDist; }

  private:
    Vec2& sum_;
    FixedTouchField& field_;
};

TEST(UiCommandsTest, DragUsesTheGamesLookFieldWhenThereIsOne) {
    Vec2 sum{0, 0};
    const ParseResult parsed = ParseScript("drag -60 30 for 0.25\n", "f.play");
    std::ostringstream out;
    ScriptRunner runner({}, out);
    runner.onFreshGame = [&](Game& g) {
        // This canvas has a FixedTouchField and no DragField, so the drag has to reach the game's
        // own kind of field for the sum to change.
        g.engine().scenes().Register("Loading", 0, [&](Scene& s) {
            GameObject& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            canvas.AddComponent<CanvasScaler>().SetMatchWidthOrHeight(1);
            GameObject& look = Place(s, canvas, "TouchField", {640, 0}, {640, 720});
            look.AddComponent<Image>().SetAlpha(0);
            FixedTouchField& f = look.AddComponent<FixedTouchField>();
            s.CreateObject("Sum").AddComponent<TouchSum>(sum, f);
        });
    };
    EXPECT_TRUE(runner.Play(parsed.script)) << out.str();
    // 15 frames, the first still: 14 moves of (-1, 0.5) pixels.
    EXPECT_NEAR(sum.x, -14, 1e-3f);
    // 30 pixels a second is 0.5 a frame, and 14 x 0.5 = 7; across, 14 x -1 = -14.
    EXPECT_NEAR(sum.y, 7, 1e-3f);
}

TEST(UiCommandsTest, TapPressesWhatIsOnTheScreenThere) {
    UiSeen seen;
    // The middle of the Play button, in viewport fractions.
    const Played p = Play("tap 0.15625 0.19444\ntap 0.9 0.9\n", seen);
    EXPECT_TRUE(p.passed) << p.out;
    EXPECT_EQ(seen.playClicks, 1);
}

TEST(UiCommandsTest, TranscriptShowsPanelsTextsAndScenes) {
    UiSeen seen;
    Game game;
    game.engine().scenes().Register("Loading", 0, [&](Scene& s) { BuildUiRoom(s, seen); });
    SelectorResolver resolver;
    GameDriver driver(game, resolver);
    std::ostringstream out;
    Transcript t({}, out);
    game.Start();
    // The first look has nothing to compare with, so it reports the scene and what is on it; the
    // second one reports only what changed.
    t.Observe(driver, 0);
    EXPECT_NE(out.str().find("[   0.00 s] scene Loading\n"), std::string::npos);
    EXPECT_NE(out.str().find("shown Canvas/Play\n"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("shown Canvas/Play/Label\n"), std::string::npos)
        << "inside a shown element";
    EXPECT_NE(out.str().find("text Canvas/Title \"Gloamwick\"\n"), std::string::npos) << out.str();

    // Emptied so that the later comparison sees the second observation alone.
    out.str("");
    GameObject* play = game.engine().Find("Play");
    GameObject* title = game.engine().FindPath("Canvas/Title");
    // The popup is still inactive here, so the path lookup has to reach inactive objects for the
    // assertion below to hold.
    GameObject* popup = game.engine().FindPath("Canvas/Popup");
    ASSERT_TRUE(play && title && popup);
    play->SetActive(false);
    Text* titleText = title->GetComponent<Text>();
    ASSERT_NE(titleText, nullptr);
    titleText->SetText("Paused");
    popup->SetActive(true);
    game.Tick(0.5f);
    t.Observe(driver, 0.5);
    // The whole output is compared, which fixes the order of the lines and also shows that nothing
    // was written about the popup.
    EXPECT_EQ(out.str(),
              "[   0.50 s] hidden Canvas/Play\n"
              "[   0.50 s] text Canvas/Title \"Paused\"\n"
              // The joystick hides its pad when it starts.
              "[   0.50 s] hidden Canvas/Joystick/Background\n")
        << "the popup has no graphic of its own and so is not a UI object";
}

}  // namespace
}  // namespace gw::play
