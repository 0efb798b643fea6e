// Every screen of the game laid out at the window shapes players use (a 16:9 and a 4:3 monitor,
// a tall tablet, a tall phone, an ultra-wide monitor) in every language the game offers, checked
// as a player would look at it: nothing meant to be seen off the screen, no two reachable
// buttons on top of each other, every text inside its box.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "desktop/GlyphAtlas.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/services/AdBehaviour.h"
#include "engine/services/Services.h"
#include "engine/services/offline/OfflineAdMediation.h"
#include "engine/services/offline/OfflineAppOpenAds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "layout/LayoutCheck.h"
#include "scenes/Game.h"
#include "ui/PopUpmanager.h"
#include "ui/UiManager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Size {
    float w, h;
};
constexpr std::array<Size, 5> kSizes = {
    {{1280, 720}, {1024, 768}, {800, 1280}, {1080, 2400}, {2560, 1080}}};

std::unique_ptr<gw::desktop::GlyphAtlas> OpenFont() {
    const auto font =
        gw::desktop::FindFontFile("DejaVuSans.ttf", {std::string(GW_SOURCE_DIR) + "/assets/fonts"});
    return font ? gw::desktop::GlyphAtlas::Open(*font) : nullptr;
}

class UiLayout : public ::testing::Test {
  protected:
    std::unique_ptr<gw::Game> game;
    std::unique_ptr<gw::desktop::GlyphAtlas> atlas = OpenFont();
    // Distinct faults, each with the first shape and language it was seen in.
    std::vector<std::string> faults;
    std::set<std::string> seen;

    void SetUp() override {
        if (!atlas) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }

    gw::Engine& engine() { return game->engine(); }
    gw::Localization& localization() { return game->services().localization(); }

    // A fresh game with no ads to wait for, started from `point` (a save point) when set.
    void Boot(int point = -1) {
        game = std::make_unique<gw::Game>();
        engine().prefs().SetInt("Music", 0);
        if (point >= 0) engine().prefs().SetInt("PointLoadChapter", point);
        gw::AdBehaviour none;
        none.fill = false;
        if (auto* ads = game->services().offlineAppOpenAds()) ads->SetBehaviour(none);
        if (auto* ads = game->services().offlineAds())
            ads->SetBehaviour(gw::AdFormat::Interstitial, none);
        ASSERT_TRUE(game->Start());
        game->Tick(kDt);
    }

    bool RunUntil(const std::function<bool()>& cond, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (cond()) return true;
            game->Tick(kDt);
        }
        return cond();
    }

    gw::GameObject* Find(std::string_view name) {
        gw::Scene* scene = engine().scenes().activeScene();
        return scene ? scene->Find(name) : nullptr;
    }
    bool InMenu() {
        gw::Scene* scene = engine().scenes().activeScene();
        return scene && scene->name() == "MenuGame";
    }
    bool Active(std::string_view name) {
        gw::GameObject* go = Find(name);
        return go && go->activeInHierarchy();
    }
    void Click(std::string_view name) {
        gw::GameObject* go = Find(name);
        ASSERT_TRUE(go && go->activeInHierarchy()) << name;
        gw::Button* button = go->GetComponent<gw::Button>();
        ASSERT_NE(button, nullptr) << name;
        button->Click();
    }

    // The fault without its measures, which change with the window's shape.
    static std::string KeyOf(std::string fault) {
        if (const auto n = fault.find(" needs "); n != std::string::npos) fault.resize(n);
        for (auto open = fault.find(" ("); open != std::string::npos; open = fault.find(" (")) {
            const auto close = fault.find(')', open);
            if (close == std::string::npos) break;
            fault.erase(open, close + 1 - open);
        }
        return fault;
    }
    void Note(const std::string& where, const std::vector<std::string>& found) {
        for (const std::string& f : found)
            if (seen.insert(KeyOf(f)).second) faults.push_back(where + ": " + f);
    }

    // The screen as it is now, at every shape and in every language; back to 1280 x 720 in
    // English after.
    void Sweep(const std::string& screen) {
        for (const std::string& language : localization().languages()) {
            localization().SetCurrentLanguage(language);
            for (const Size& s : kSizes) {
                engine().input().SetScreenSize({s.w, s.h});
                // A frame for the canvases to refit and the texts to settle.
                game->Tick(kDt);
                Note(fmt::format("{} at {}x{} in {}", screen, s.w, s.h, language),
                     layoutcheck::Check(engine(), atlas.get()));
            }
        }
        localization().SetCurrentLanguage("English");
        engine().input().SetScreenSize({1280, 720});
        game->Tick(kDt);
    }

    void ExpectNoFaults() {
        std::string all;
        for (std::size_t i = 0; i < faults.size() && i < 60; ++i) all += "\n  " + faults[i];
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
    }
};

TEST_F(UiLayout, BootMenuSettingsLanguageAndChapters) {
    Boot();
    Sweep("boot");
    ASSERT_TRUE(RunUntil([&] { return Active("Quit"); }, 15));
    // The menu shows the chapter list beside its items.
    Sweep("menu");
    Click("Setting");
    ASSERT_TRUE(Active("Setting1"));
    Sweep("settings");
    Click("ClosedSetting");
    ASSERT_TRUE(RunUntil([&] { return Active("Language"); }, 5));
    Click("Language");
    ASSERT_TRUE(Active("LanguageUi"));
    Sweep("language");
    ExpectNoFaults();
}

// The HUD of each chapter, its popups, pause, game over and the finish screen.
class UiLayoutChapter : public UiLayout, public ::testing::WithParamInterface<int> {};

TEST_P(UiLayoutChapter, HudPopupsPauseGameOverAndFinish) {
    const int point = GetParam();
    Boot(point);
    ASSERT_TRUE(RunUntil([&] { return InMenu() && Active("LoadGame"); }, 15));
    Click("LoadGame");
    ASSERT_TRUE(RunUntil([&] { return Find("UiConvertMap") && !Active("UiConvertMap"); }, 20))
        << "the chapter never showed its HUD";
    const std::string chapter = fmt::format("HUD from save point {}", point);
    Sweep(chapter);

    UiManager* ui = UiManager::ins;
    ASSERT_NE(ui, nullptr);
    // The buttons that come and go while a player walks about: the hand, the drone and its
    // teleport, the remote's badge, all at once.
    const std::vector<gw::GameObject*> onFoot = {ui->Btn_interact, ui->UiDroneBtn, ui->UiDroneTele,
                                                 ui->dieuKhien};
    for (gw::GameObject* go : onFoot) go->SetActive(true);
    Sweep(chapter + " with every control on foot");
    for (gw::GameObject* go : onFoot) go->SetActive(false);
    // The gun in hand with its fire button, as each chapter's shooting shows them: chapter one's
    // stage after the zoom, chapter three's gallery game with the walking controls put away.
    if (point == 0) {
        ui->StartSequence(ui->SetFire(true, 0, 0));
        game->Tick(kDt);
        ASSERT_TRUE(Active("BtnFires[0]"));
        Sweep(chapter + " with the gun");
        ui->StartSequence(ui->SetFire(false, 0, 0));
    } else if (point == 6) {
        ui->StartSequence(ui->SetUiMiniGame4(0, true));
        RunUntil([] { return false; }, 1.2);
        ASSERT_TRUE(Active("BtnFires[1]"));
        Sweep(chapter + " in the gallery game");
        ui->ExistMini4();
    }
    game->Tick(kDt);

    PopUpmanager* popUps = PopUpmanager::Instance;
    ASSERT_NE(popUps, nullptr);
    for (std::size_t i = 0; i < popUps->PopUps.size(); ++i) {
        ASSERT_TRUE(popUps->SetPopUp(static_cast<int>(i), ""));
        Sweep(fmt::format("{}, popup {}", chapter, i));
        popUps->ClosedPopup();
    }

    for (gw::GameObject* screen : {ui->PopUpRate, ui->SpeedUi, ui->TimeSupUi, ui->UiPauseGame,
                                   ui->GameOverUi, ui->GameFinishUi}) {
        ASSERT_NE(screen, nullptr);
        screen->SetActive(true);
        Sweep(fmt::format("{}, {}", chapter, screen->name()));
        screen->SetActive(false);
    }
    ExpectNoFaults();
}

INSTANTIATE_TEST_SUITE_P(Chapters, UiLayoutChapter, ::testing::Values(0, 3, 6));

// The check itself: each kind of fault is found, named, and only then.
class UiLayoutCheck : public UiLayout {
  protected:
    void SetUp() override {
        UiLayout::SetUp();
        if (IsSkipped()) return;
        Boot();
        ASSERT_TRUE(RunUntil([&] { return Active("Quit"); }, 15));
    }
    std::vector<std::string> Found() { return layoutcheck::Check(engine(), atlas.get()); }
    static bool Mentions(const std::vector<std::string>& found, std::string_view what) {
        for (const std::string& f : found)
            if (f.find(what) != std::string::npos) return true;
        return false;
    }
};

TEST_F(UiLayoutCheck, TheMenuAsBuiltHasNoFault) {
    EXPECT_TRUE(Found().empty()) << fmt::format("{}", fmt::join(Found(), "\n"));
}

TEST_F(UiLayoutCheck, ATermMadeTooLongDoesNotFit) {
    gw::Localization::Table english = *localization().table("English");
    // Four lines of words for a button of one: even wrapped at the least size it spills.
    english.terms["MENU_QUIT"] =
        "Quit the game now and come back another day to play again, when the night is long "
        "and the candles are lit, and the shadows of the old house call for you once more "
        "from the far end of the hall where the clocks have all stopped at midnight";
    localization().AddTable(english);
    game->services().TranslateTexts();
    game->Tick(kDt);
    const auto found = Found();
    EXPECT_TRUE(Mentions(found, "Quit/Label \"Quit the game now"))
        << fmt::format("{}", fmt::join(found, "\n"));
}

TEST_F(UiLayoutCheck, AnElementPastTheEdgeIsOutsideTheScreen) {
    gw::RectTransform::Ensure(*Find("Quit")).SetAnchoredPosition({900, -260});
    game->Tick(kDt);
    EXPECT_TRUE(Mentions(Found(), "Canvas/Quit (")) << fmt::format("{}", fmt::join(Found(), "\n"));
}

TEST_F(UiLayoutCheck, TwoButtonsOnOneSpotOverlap) {
    gw::RectTransform::Ensure(*Find("Quit")).SetAnchoredPosition({300, -260});
    game->Tick(kDt);
    EXPECT_TRUE(Mentions(Found(), "buttons Canvas/Language"))
        << fmt::format("{}", fmt::join(Found(), "\n"));
}

// The window shape alone used to push the menu's items off a tall screen.
TEST_F(UiLayoutCheck, TheMenuStaysWholeOnATallWindow) {
    engine().input().SetScreenSize({800, 1280});
    game->Tick(kDt);
    EXPECT_TRUE(Found().empty()) << fmt::format("{}", fmt::join(Found(), "\n"));
}

}  // namespace
