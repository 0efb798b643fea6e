/*
 * Drives keyboard shortcuts against a live scene of three buttons, then loads the repository's own
 * settings file. A press leads from a key through its list of button names to the first button
 * that can take a click, and that button's listener appends its name to a shared list. The button
 * tests compare the list at the end, which checks both the choice and the order of clicks.
 */
#include "desktop/Shortcuts.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/Button.h"
#include "engine/Engine.h"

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

TEST(ShortcutsFile, TheGameFileLoadsEveryKey) {
    const Shortcuts s = Shortcuts::Load(GW_SOURCE_DIR "/assets/desktop.json");
    for (KeyCode k : {KeyCode::E, KeyCode::Q, KeyCode::T, KeyCode::F, KeyCode::Escape})
        EXPECT_EQ(s.keys().count(k), 1u) << KeyName(k);
}

}  // namespace
}  // namespace gw::desktop
