// The menu scene "MenuGame": the main menu items, the chapter list, the settings panel, the
// language popup and the loading screen. Object names follow the fields that refer to them.

#include <functional>
#include <string>

#include "boot/ChapterMenu.h"
#include "boot/LoadMenu.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "lang/LanguagesPopup.h"
#include "lang/TranslateLanguage.h"
#include "scenes/GameSceneBuilders.h"
#include "scenes/SceneKit.h"

namespace {

using scenekit::MakeButton;
using scenekit::MakeElement;
using scenekit::MakeImage;
using scenekit::MakePanel;
using scenekit::MakeText;

constexpr gw::Color kPanel{0.08f, 0.09f, 0.12f, 0.96f};
constexpr gw::Color kMark{0.95f, 0.8f, 0.3f, 1};
// The empty track of the slider and the box of a toggle; the slider's handle.
constexpr gw::Color kMarkSlot{0.3f, 0.3f, 0.35f, 1};
constexpr gw::Color kHandle{0.92f, 0.93f, 0.96f, 1};

void BuildChapters(gw::Scene& scene, LoadMenu& menu, gw::Transform& content) {
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        gw::GameObject& entry =
            MakeElement(scene, "chapterMenus[" + n + "]", content,
                        {-300.0f + 300.0f * static_cast<float>(i), -40}, {260, 320});
        entry.AddComponent<gw::Image>().SetColor({0.14f, 0.15f, 0.2f, 1});
        ChapterMenu& chapter = entry.AddComponent<ChapterMenu>();
        // Chapter one is open from the start: nothing but videos writes its unlock count.
        chapter.numberRewardAds = i == 0 ? 0 : 2;
        MakeButton(
            scene, "BtnPlayChapter", entry.transform(), {0, -100}, {200, 60}, "MENU_PLAY",
            [&menu, i] { menu.BtnPlayChapter(i + 1); }, menu);

        // The lock covers the entry, play button included.
        gw::GameObject& lock =
            MakePanel(scene, "lockChapter", entry.transform(), {0.02f, 0.02f, 0.03f, 0.85f});
        MakeText(scene, "Locked", lock.transform(), {0, 60}, {240, 40}, "MENU_CHAPTER_LOCKED");
        chapter.lockChapter = &lock;
        // The title lies above the lock, so a locked chapter's name reads as well as an open one's.
        MakeText(scene, "Title", entry.transform(), {0, 120}, {240, 60},
                 "MENU_CHAPTER_" + std::to_string(i + 1), 22);
        chapter.txtnumberRewardAds =
            &MakeText(scene, "txtnumberRewardAds", entry.transform(), {0, 10}, {200, 40}, "");
        chapter.btnLockChapter =
            &MakeButton(
                 scene, "btnLockChapter", entry.transform(), {0, -100}, {220, 70},
                 "MENU_UNLOCK_VIDEO", [&menu, i] { menu.BtnWatchAdsUnlockChapter(i); }, menu)
                 .gameObject();
        menu.chapterMenus.push_back(&chapter);
    }
}

// A settings toggle: one wide button whose label sits on its left and whose check box lies
// inside it on the right, so a press on the mark or beside it lands on the same button whether
// the mark is shown or not. Returns the mark.
gw::GameObject& BuildToggle(gw::Scene& scene, LoadMenu& menu, gw::Transform& panel,
                            std::string name, std::string markName, float y, std::string term,
                            std::function<void()> onClick) {
    constexpr gw::Vec2 kSize{440, 64};
    gw::Button& button =
        MakeButton(scene, std::move(name), panel, {0, y}, kSize, "", std::move(onClick), menu);
    MakeText(scene, "Label", button.transform(), {-40, 0}, {320, kSize.y}, std::move(term));
    gw::Image& box =
        MakeImage(scene, "CheckBox", button.transform(), {170, 0}, {44, 44}, kMarkSlot);
    box.SetSprite("toggle_off", {44, 44});
    box.SetRaycastTarget(false);
    // Shown when on: a checked box inside the empty one.
    gw::Image& mark =
        MakeImage(scene, std::move(markName), box.transform(), {0, 0}, {30, 30}, kMark);
    mark.SetSprite("toggle_on", {30, 30});
    mark.SetRaycastTarget(false);
    return mark.gameObject();
}

void BuildSettings(gw::Scene& scene, LoadMenu& menu, gw::Transform& canvas) {
    gw::GameObject& panel = MakeElement(scene, "Setting1", canvas, {0, 0}, {700, 500});
    panel.AddComponent<gw::Image>().SetColor(kPanel);
    MakeText(scene, "Title", panel.transform(), {0, 200}, {600, 60}, "SETTINGS_TITLE", 36);

    // The label has its own row above the slider, as wide as the panel allows, so a long name
    // never runs under the slider.
    MakeText(scene, "SensitivityLabel", panel.transform(), {0, 128}, {600, 40},
             "SETTINGS_SENSITIVITY");
    gw::GameObject& slider = MakeElement(scene, "Slider", panel.transform(), {0, 78}, {440, 24});
    slider.AddComponent<gw::Image>().SetColor(kMarkSlot);
    // The fill spans the slider's height and grows from its left end to the value; the handle
    // stands at the value.
    gw::GameObject& fill = scene.CreateObject("Fill", &slider.transform());
    gw::RectTransform& fillRect = gw::RectTransform::Ensure(fill);
    fillRect.StretchToParent();
    fill.AddComponent<gw::Image>().SetColor(kMark);
    fill.GetComponent<gw::Image>()->SetRaycastTarget(false);
    gw::GameObject& handle = MakeElement(scene, "Handle", slider.transform(), {0, 0}, {28, 44});
    handle.AddComponent<gw::Image>().SetColor(kHandle);
    gw::Slider& s = slider.AddComponent<gw::Slider>();
    s.SetFillRect(&fillRect);
    s.SetHandleRect(&gw::RectTransform::Ensure(handle));
    menu.Slider = &s;

    menu.checkMusic = &BuildToggle(scene, menu, panel.transform(), "Btn_SetMussic", "checkMusic",
                                   -5, "SETTINGS_MUSIC", [&menu] { menu.Btn_SetMussic(); });
    menu.checkSfx = &BuildToggle(scene, menu, panel.transform(), "Btn_SetSound", "checkSfx", -90,
                                 "SETTINGS_SOUND", [&menu] { menu.Btn_SetSound(); });
    MakeButton(
        scene, "ClosedSetting", panel.transform(), {0, -190}, {220, 60}, "MENU_BACK",
        [&menu] { menu.ClosedSetting(); }, menu);
    panel.SetActive(false);
    menu.Setting1 = &panel;
}

void BuildLanguagePopup(gw::Scene& scene, LoadMenu& menu, gw::Transform& canvas,
                        TranslateLanguage& translate) {
    gw::GameObject& popup = MakeElement(scene, "LanguageUi", canvas, {0, 0}, {700, 600});
    popup.AddComponent<gw::Image>().SetColor(kPanel);
    LanguagesPopup& languages = popup.AddComponent<LanguagesPopup>();
    languages.translate = &translate;
    MakeText(scene, "Title", popup.transform(), {0, 250}, {600, 60}, "LANGUAGE_TITLE", 32);
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i);
        const float y = 170.0f - 70.0f * static_cast<float>(i);
        gw::Button& button = MakeButton(
            scene, "ClickLanguage[" + n + "]", popup.transform(), {0, y}, {440, 56},
            "LANGUAGE_NAME_" + n, [&languages, i] { languages.ClickLanguage(i); }, languages);
        // The mark lies inside its button and takes no clicks, so the same spot picks the
        // language whether its mark is shown or not.
        gw::Image& mark = MakeImage(scene, "imageLanguage[" + n + "]", button.transform(), {180, 0},
                                    {36, 36}, kMark);
        mark.SetRaycastTarget(false);
        languages.imageLanguage.push_back(&mark.gameObject());
    }
    MakeButton(
        scene, "CloseLanguage", popup.transform(), {0, -260}, {220, 56}, "MENU_BACK",
        [&menu] { menu.langugae(false); }, menu);
    popup.SetActive(false);
    menu.LanguageUi = &popup;
}

}  // namespace

// Creates the LoadMenu component before any interface, since the builders fill its fields and the
// button callbacks refer to it.
void BuildMenuScene(gw::Scene& scene) {
    gw::GameObject& controller = scene.CreateObject("LoadMenu");
    LoadMenu& menu = controller.AddComponent<LoadMenu>();
    gw::AudioSource& music = scene.CreateObject("mussic").AddComponent<gw::AudioSource>();
    menu.mussic = &music;
    menu.CheckMussic = true;

    gw::GameObject& canvasObj = scenekit::MakeCanvas(scene, "Canvas", 0);
    gw::Transform& canvas = canvasObj.transform();
    TranslateLanguage& translate = canvasObj.AddComponent<TranslateLanguage>();
    MakePanel(scene, "Background", canvas, {0.05f, 0.06f, 0.09f, 1});

    // The menu's frame, shown first: the title and the chapter list.
    gw::GameObject& content = MakeElement(scene, "Content", canvas, {0, 80}, {1100, 480});
    MakeText(scene, "Title", content.transform(), {0, 210}, {900, 80}, "", 56).SetText("Gloamwick");
    BuildChapters(scene, menu, content.transform());
    menu.Content = &content;

    // Makes one button of the bottom row and returns its object, the form in which the menu stores
    // its items. Capturing by reference is fine because the helper is used only within this
    // function.
    auto item = [&](const char* name, const char* term, float x, std::function<void()> fn) {
        gw::GameObject& go =
            MakeButton(scene, name, canvas, {x, -260}, {190, 64}, term, std::move(fn), menu)
                .gameObject();
        return &go;
    };
    // Centres step by 210 from -420 to 420, so buttons 190 wide stand 20 apart.
    menu.StartGame = item("StartGame", "MENU_NEW_GAME", -420, [&menu] { menu.Btn_Start(); });
    menu.LoadGame = item("LoadGame", "MENU_CONTINUE", -210, [&menu] { menu.LoadChapters(); });
    menu.Setting = item("Setting", "MENU_SETTINGS", 0, [&menu] { menu.Btn_Setting(); });
    menu.Language = item("Language", "MENU_LANGUAGE", 210, [&menu] { menu.langugae(true); });
    menu.Quit = item("Quit", "MENU_QUIT", 420, [&menu] { menu.QuitGame(); });
    // The six items start hidden; GameHome shows them one by one.
    for (gw::GameObject* go :
         {menu.Content, menu.StartGame, menu.LoadGame, menu.Setting, menu.Language, menu.Quit})
        go->SetActive(false);

    BuildSettings(scene, menu, canvas);
    BuildLanguagePopup(scene, menu, canvas, translate);

    // The loading panel is the last child made on the canvas, after the items and both popups, and
    // stays inactive until it is needed.
    gw::GameObject& loading = MakePanel(scene, "LoadGameUi", canvas, {0.03f, 0.03f, 0.05f, 1});
    MakeText(scene, "LoadingText", loading.transform(), {0, 0}, {600, 60}, "LOADING", 36);
    loading.SetActive(false);
    menu.LoadGameUi = &loading;
}
