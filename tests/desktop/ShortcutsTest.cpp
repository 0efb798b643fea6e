#include "desktop/Shortcuts.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "scenes/SceneKit.h"

namespace gw::desktop {
namespace {

class ShortcutsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.scenes().Register("S", 0, [this](Scene& s) {
            for (const char* name : {"Btn_Pause", "Btn_Continue", "Btn_interact"}) {
                Button& b = s.CreateObject(name).AddComponent<Button>();
                // The name is captured by value because the loop variable is gone by the time a
                // click arrives; the literal it points to lives on.
                b.onClick().AddListener([this, name] { clicks.push_back(name); });
            }
        });
        engine.scenes().LoadNow("S");
    }
    GameObject& Obj(const char* name) {
        GameObject* o = engine.Find(name);
        // Throwing ends the test with the missing name in the message instead of dereferencing
        // null.
        if (!o) throw std::runtime_error(std::string("no object ") + name);
        return *o;
    }

    Engine engine;
    std::vector<std::string> clicks;
    Shortcuts shortcuts = Shortcuts::FromJson(nlohmann::json::parse(R"({
        "shortcuts": {"Escape": ["Btn_Pause", "Btn_Continue"], "E": ["Btn_interact"],
                      "NoSuchKey": ["X"]},
        "pauseOnFocusLoss": ["Btn_Pause"]})"));
};

TEST_F(ShortcutsTest, ClicksTheFirstButtonOnScreenAndInteractable) {
    EXPECT_EQ(shortcuts.keys().size(), 2u);  // the unknown key was skipped
    EXPECT_TRUE(shortcuts.Press(engine, KeyCode::Escape));
    Obj("Btn_Pause").SetActive(false);  // paused: the continue button is the one on screen
    EXPECT_TRUE(shortcuts.Press(engine, KeyCode::Escape));
    Button* interact = Obj("Btn_interact").GetComponent<Button>();
    ASSERT_NE(interact, nullptr);
    interact->SetInteractable(false);
    EXPECT_FALSE(shortcuts.Press(engine, KeyCode::E));
    // Q has no entry in the fixture's JSON.
    EXPECT_FALSE(shortcuts.Press(engine, KeyCode::Q));
    // The first Escape reached the pause button, the second passed over it once it was inactive,
    // and the two refused presses added nothing.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Btn_Pause", "Btn_Continue"}));
}

TEST_F(ShortcutsTest, FocusLossPausesOnlyDuringPlay) {
    EXPECT_TRUE(shortcuts.PauseForFocusLoss(engine));
    Obj("Btn_Pause").SetActive(false);  // no pause button: the menu, or already paused
    EXPECT_FALSE(shortcuts.PauseForFocusLoss(engine));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Btn_Pause"}));
}

// The HUD as the game lays it out: the play buttons on the lower canvas, a popup's dim layer with
// its close button and the pause screen's on canvases above; the shortcuts are the game's own.
class BackKeyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.ModuleOrCreate<EventSystem>();
        engine.scenes().Register("S", 0, [this](Scene& s) {
            using namespace scenekit;
            GameObject& hud = MakeCanvas(s, "HudCanvas", 10);
            Button(s, "Pause", hud, {560, 300});
            Button(s, "Btn_interact", hud, {500, -200});
            GameObject& pause = MakePanel(s, "UiPauseGame", hud.transform(), {0, 0, 0, 0.6f});
            Button(s, "Btn_Continue", pause, {0, 0});
            pause.SetActive(false);
            GameObject& popUps = MakeCanvas(s, "PopUpCanvas", 30);
            GameObject& layer = MakePanel(s, "Container", popUps.transform(), {0, 0, 0, 0.6f});
            Button(s, "ClosedPopup", layer, {-170, -230});
            layer.SetActive(false);
        });
        engine.scenes().LoadNow("S");
    }
    void Button(Scene& s, const char* name, GameObject& parent, Vec2 pos) {
        scenekit::MakeButton(
            s, name, parent.transform(), pos, {90, 90}, "",
            [this, name] { clicks.push_back(name); }, parent);
    }
    void Show(const char* path, bool on) {
        GameObject* o = engine.scenes().activeScene()->Find(path);
        ASSERT_NE(o, nullptr) << path;
        o->SetActive(on);
    }

    Engine engine;
    std::vector<std::string> clicks;
    const Shortcuts shortcuts = Shortcuts::Load(GW_SOURCE_DIR "/assets/desktop.json");
};

TEST_F(BackKeyTest, EscapeClosesThePopupOnTopElsePausesAndContinues) {
    EXPECT_TRUE(shortcuts.Press(engine, KeyCode::Escape));  // in play: pause
    Show("UiPauseGame", true);
    EXPECT_TRUE(shortcuts.Press(engine, KeyCode::Escape));  // the pause screen: continue
    Show("UiPauseGame", false);
    Show("Container", true);
    // A popup up: Escape closes it; the pause and interact buttons under its dim layer are out
    // of reach, of a key as of a finger.
    EXPECT_TRUE(shortcuts.Press(engine, KeyCode::Escape));
    EXPECT_FALSE(shortcuts.Press(engine, KeyCode::E));
    EXPECT_FALSE(shortcuts.PauseForFocusLoss(engine));
    Show("ClosedPopup", false);  // a popup whose close button has not come up yet
    EXPECT_FALSE(shortcuts.Press(engine, KeyCode::Escape));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Pause", "Btn_Continue", "ClosedPopup"}));
}

TEST(ShortcutsFile, TheGameFileLoadsEveryKey) {
    const Shortcuts s = Shortcuts::Load(GW_SOURCE_DIR "/assets/desktop.json");
    for (KeyCode k : {KeyCode::E, KeyCode::Q, KeyCode::T, KeyCode::F, KeyCode::Escape})
        EXPECT_EQ(s.keys().count(k), 1u) << KeyName(k);
}

}  // namespace
}  // namespace gw::desktop
