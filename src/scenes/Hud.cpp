/*
 * Builds the whole in-game interface in code, on five canvases whose order comes from the hudorder
 * constants: play controls, full-screen menus, popups, the rating window and the fade. Each
 * builder makes its elements and stores pointers to them in UiManager, which must therefore exist
 * first. Most elements start hidden and wait for game code to show them. Clicks go the other way,
 * mostly through EventButton to the current EventUi. BuildCounters also hands its counter
 * positions to BuildKeyIcons, so it has to run before it.
 */
#include "scenes/Hud.h"

#include <fmt/format.h>

#include <array>
#include <string>
#include <string_view>

#include "boot/ConstName.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/GameController.h"
#include "mechanisms/ReloadBullet.h"
#include "player/PlayerMovement.h"
#include "scenes/SceneKit.h"
#include "services/CheckInternet.h"
#include "services/RunInter.h"
#include "services/ShowRate.h"
#include "ui/AimMarker.h"
#include "ui/EventUi.h"
#include "ui/KeyUi.h"
#include "ui/PopUpItems.h"
#include "ui/PopUpmanager.h"
#include "ui/Tutorial.h"
#include "ui/UiManager.h"

namespace {

using scenekit::MakeButton;
using scenekit::MakeElement;
using scenekit::MakeImage;
using scenekit::MakePanel;
using scenekit::MakeText;

constexpr gw::Color kPanel{0.08f, 0.09f, 0.12f, 0.75f};
// Anchors of the panels along the screen's top.
constexpr gw::Vec2 kTopLeft{0, 1};
constexpr gw::Vec2 kTopMiddle{0.5f, 1};
constexpr gw::Color kDim{0, 0, 0, 0.6f};
constexpr gw::Color kFrame{0.14f, 0.16f, 0.21f, 0.97f};
constexpr gw::Color kIcon{0.95f, 0.8f, 0.3f, 1};
constexpr gw::Color kStar{1, 0.82f, 0.2f, 1};
constexpr gw::Color kStarSlot{0.3f, 0.3f, 0.34f, 1};

// Popup terms; the item-kind labels of chapter one's counters, by slot.
constexpr std::array<std::string_view, 5> kItemLabels = {"HUD_HANDCUFFS", "HUD_GUN", "HUD_BULLETS",
                                                         "HUD_BADGE", "HUD_RECORD"};
// Read by the same slot as kItemLabels, so both arrays must keep one order: slot 0 pairs
// HUD_HANDCUFFS with "0/3".
constexpr std::array<std::string_view, 5> kItemStart = {"0/3", "0", "0/5", "0", "0"};
// One key-card icon plus one for each of the five item labels; a new label needs this raised too,
// or BuildCounters would write past the end of its slots.
constexpr int kKeyIcons = 6;
constexpr int kCounts = 2;
constexpr int kStars = 5;

std::string Indexed(std::string_view field, int i) {
    return fmt::format("{}[{}]", field, i);
}

// Pins an element to a corner or edge of its parent: `anchor` and `pivot` in fractions,
// `offset` in reference units from the anchor.
gw::GameObject& PinTo(gw::GameObject& go, gw::Vec2 anchor, gw::Vec2 pivot, gw::Vec2 offset) {
    gw::RectTransform& rt = gw::RectTransform::Ensure(go);
    // Equal minimum and maximum anchors tie the element to a single point, so it keeps its own
    // size when the parent's size changes.
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(pivot);
    rt.SetAnchoredPosition(offset);
    return go;
}

// A panel in the HUD's colour of `size`, its anchor and pivot at `corner` of the screen, moved
// by `offset` from there.
gw::GameObject& CornerPanel(gw::Scene& scene, std::string name, gw::Transform& canvas,
                            gw::Vec2 size, gw::Vec2 corner, gw::Vec2 offset) {
    // With one corner as both anchor and pivot, the offset is the gap between the panel's corner
    // and the screen's. At kTopLeft, {24, -24} leaves 24 units on the left and 24 above.
    gw::GameObject& panel =
        PinTo(MakeElement(scene, std::move(name), canvas, {}, size), corner, corner, offset);
    panel.AddComponent<gw::Image>().SetColor(kPanel);
    return panel;
}

// Returns the object it was given, so it can wrap a builder call whose result is stored at once.
gw::GameObject& Hidden(gw::GameObject& go) {
    go.SetActive(false);
    return go;
}

// A canvas of the interface; like every canvas it follows the screen's aspect (the height on
// wide screens, the width on narrow ones) and refits when the window is resized.
gw::GameObject& HudCanvas(gw::Scene& scene, std::string name, int order) {
    return scenekit::MakeCanvas(scene, std::move(name), order);
}

// A button calling an `EventUi` operation at the moment of the click.
gw::GameObject& EventButton(gw::Scene& scene, std::string name, gw::Transform& parent, gw::Vec2 pos,
                            gw::Vec2 size, std::string term, void (EventUi::*op)(),
                            const gw::Object& owner) {
    // Copied before `name` is moved into MakeButton below; the click handler keeps this copy for
    // its warning.
    std::string what = name;
    auto click = [op, what = std::move(what)] {
        // The handler is looked up at each click, not when the button is made, so the HUD can be
        // built before an EventUi exists. A click without one is logged and does nothing else.
        if (EventUi* events = EventUi::instance)
            (events->*op)();
        else
            gw::Log::Warning("HUD: '{}' pressed with no button handler in the scene", what);
    };
    return MakeButton(scene, std::move(name), parent, pos, size, std::move(term), click, owner)
        .gameObject();
}

// A button whose operation arrives with a later piece of the game; it exists so that the screen
// is complete and the names are in place.
gw::GameObject& PlainButton(gw::Scene& scene, std::string name, gw::Transform& parent, gw::Vec2 pos,
                            gw::Vec2 size, std::string term, const gw::Object& owner) {
    return MakeButton(scene, std::move(name), parent, pos, size, std::move(term), nullptr, owner)
        .gameObject();
}

// Names the symbol a button's plate shows (the desktop window draws it from assets/icons.json).
gw::GameObject& WithIcon(gw::GameObject& button, std::string sprite) {
    // A button without an image comes back unchanged. The symbol takes the button's own size, or a
    // zero size if it has no RectTransform.
    if (gw::Image* image = button.GetComponent<gw::Image>()) {
        const gw::RectTransform* rect = button.GetComponent<gw::RectTransform>();
        image->SetSprite(std::move(sprite), rect ? rect->sizeDelta() : gw::Vec2{0, 0});
    }
    return button;
}

gw::Text& Label(gw::Scene& scene, std::string name, gw::Transform& parent, gw::Vec2 pos,
                gw::Vec2 size, std::string_view term, int fontSize = 28) {
    return MakeText(scene, std::move(name), parent, pos, size, std::string(term), fontSize);
}

// A text without a term (numbers, timers).
gw::Text& Value(gw::Scene& scene, std::string name, gw::Transform& parent, gw::Vec2 pos,
                gw::Vec2 size, std::string value, int fontSize = 28) {
    // Made with an empty term, then given its words directly, because MakeText takes a term and
    // not the text itself.
    gw::Text& text = MakeText(scene, std::move(name), parent, pos, size, "", fontSize);
    text.SetText(std::move(value));
    return text;
}

void BuildMissions(gw::Scene& scene, UiManager& ui, gw::Transform& canvas) {
    gw::GameObject& title =
        CornerPanel(scene, "MissionTitle", canvas, {460, 130}, kTopLeft, {24, -24});
    ui.MissionTitle = &title;
    Label(scene, "MissionHeader", title.transform(), {0, 48}, {440, 26}, "HUD_MISSION", 20);
    // The mission texts lie on top of one another, with the first one active. Whoever moves to
    // another mission has to hide the old text as well as show the new one. UiMission[i] holds the
    // term MISSION_i.
    for (int i = 0; i < UiManager::kMissionCount; ++i) {
        gw::Text& text = Label(scene, Indexed("UiMission", i), title.transform(), {30, -14},
                               {380, 90}, fmt::format("MISSION_{}", i), 21);
        text.gameObject().SetActive(i == 0);
        ui.UiMission.push_back(&text.gameObject());
    }
    // The icons share one place too, but all of them start hidden, the first included.
    for (int i = 0; i < UiManager::kMissionIconCount; ++i) {
        gw::Image& icon = MakeImage(scene, Indexed("UiMissionIcon", i), title.transform(),
                                    {-190, -10}, {56, 56}, kIcon);
        icon.SetSprite(fmt::format("mission_icon_{}", i), {56, 56});
        Hidden(icon.gameObject());
        ui.UiMissionIcon.push_back(&icon.gameObject());
    }
    // Two empty lines at the panel's right side, at y -40 and -66.
    for (int i = 0; i < kCounts; ++i)
        ui.Counts.push_back(&Value(scene, Indexed("Counts", i), title.transform(),
                                   {180, -40 - 26.0f * static_cast<float>(i)}, {90, 26}, "", 20));
}

// Chapter one's item counters and the key-card count; returns the pickup icons' target slots in
// the order of the icons (key card, handcuffs, gun, bullets, badge, record).
std::array<gw::Transform*, kKeyIcons> BuildCounters(gw::Scene& scene, UiManager& ui,
                                                    gw::Transform& canvas) {
    // All slots start null; the loop fills 1 to 5 and the key-card panel at the end fills 0. The
    // order has to match kSprites in BuildKeyIcons.
    std::array<gw::Transform*, kKeyIcons> slots{};
    gw::GameObject& data =
        CornerPanel(scene, "UiMissionData", canvas, {220, 190}, kTopLeft, {24, -160});
    Hidden(data);
    ui.UiMissionData = &data;
    for (int i = 0; i < static_cast<int>(kItemLabels.size()); ++i) {
        // Rows run downwards from the panel's middle line: slots 0 to 4 lie at y 72, 36, 0, -36
        // and -72.
        const float y = 72 - 36.0f * static_cast<float>(i);
        const auto slot = static_cast<std::size_t>(i);
        Label(scene, fmt::format("{}Label", kItemLabels[slot]), data.transform(), {-40, y},
              {130, 32}, kItemLabels[slot], 20);
        gw::Text& count = Value(scene, Indexed("dataMap1s", i), data.transform(), {70, y}, {70, 32},
                                std::string(kItemStart[slot]), 22);
        ui.dataMap1s.push_back(&count);
        // Shifted by one because slot 0 is the key card's: the handcuffs, label 0, go to slots[1].
        slots[slot + 1] = &count.transform();
    }

    // A panel of its own, not part of UiMissionData, so the card count stays visible while chapter
    // one's counters are hidden. It starts at -360, 10 units below that panel, which spans -160 to
    // -350.
    gw::GameObject& cards = CornerPanel(scene, "KeyCards", canvas, {170, 48}, kTopLeft, {24, -360});
    Label(scene, "KeyCardLabel", cards.transform(), {-25, 0}, {110, 40}, "HUD_KEY_CARDS", 20);
    gw::Text& count = Value(scene, "CountCard", cards.transform(), {55, 0}, {50, 40}, "0", 24);
    ui.CountCard = &count;
    slots[0] = &count.transform();
    return slots;
}

void BuildCountdown(gw::Scene& scene, UiManager& ui, gw::Transform& canvas) {
    gw::GameObject& panel =
        CornerPanel(scene, "TimeSupUi", canvas, {200, 70}, kTopMiddle, {0, -24});
    Hidden(panel);
    ui.TimeSupUi = &panel;
    ui.TimeSupTxt = &Value(scene, "TimeSupTxt", panel.transform(), {0, 0}, {180, 60}, "00:00", 40);
}

// The interstitial pacing and its countdown overlay ("ADS IN 3"), hidden unless the build
// switches the announcer on.
void BuildAdCountdown(gw::Scene& scene, gw::Transform& canvas) {
    // RunInter sits on a separate root object, so hiding the ShowInter panel does not make the
    // object that holds the pacing inactive.
    RunInter& pacing = scene.CreateObject("RunInter").AddComponent<RunInter>();
    gw::GameObject& panel =
        CornerPanel(scene, "ShowInter", canvas, {360, 70}, kTopMiddle, {0, -110});
    Hidden(panel);
    pacing.ShowInter = &panel;
    pacing.TimRunTxt = &Value(scene, "TimRunTxt", panel.transform(), {0, 0}, {340, 60}, "", 34);
}

void BuildActionButtons(gw::Scene& scene, UiManager& ui, gw::Transform& canvas) {
    const gw::Object& owner = ui;
    // Pins to the bottom right corner but with the pivot in the middle, so the offset leads to the
    // button's centre. The 150-unit jump button at (-110, 110) ends 35 units from both screen
    // edges. The position given when the button is made is replaced here.
    auto corner = [&](gw::GameObject& go, gw::Vec2 offset) -> gw::GameObject& {
        return PinTo(go, {1, 0}, {0.5f, 0.5f}, offset);
    };
    ui.Jump = &corner(
        WithIcon(PlainButton(scene, "Jump", canvas, {}, {150, 150}, "HUD_JUMP", owner), "jump"),
        {-110, 110});
    ui.Btn_interact =
        &Hidden(corner(WithIcon(EventButton(scene, "Btn_interact", canvas, {}, {150, 150},
                                            "HUD_INTERACT", &EventUi::ClickInteract, owner),
                                "hand_interact"),
                       {-280, 150}));
    ui.UiDroneBtn = &Hidden(corner(WithIcon(EventButton(scene, "UiDroneBtn", canvas, {}, {110, 110},
                                                        "HUD_DRONE", &EventUi::Drone, owner),
                                            "drone"),
                                   {-110, 300}));
    ui.UiDroneTele =
        &Hidden(corner(WithIcon(EventButton(scene, "UiDroneTele", canvas, {}, {110, 110},
                                            "HUD_TELEPORT", &EventUi::Btn_Tele, owner),
                                "teleport"),
                       {-240, 300}));
    // Has the same place and size as Btn_interact. Both start hidden, and showing them together
    // would put one on top of the other.
    ui.Btn_DroneMove =
        &Hidden(corner(WithIcon(EventButton(scene, "Btn_DroneMove", canvas, {}, {150, 150},
                                            "HUD_INTERACT", &EventUi::ClickMoveDrone, owner),
                                "drone_interact"),
                       {-280, 150}));
    // A second button for the same drone action, placed 140 units below the middle of the screen
    // instead of in the corner. A change to ClickMoveDrone affects both.
    ui.Btn_DroneMove2 =
        &Hidden(PinTo(WithIcon(EventButton(scene, "Btn_DroneMove2", canvas, {}, {170, 170},
                                           "HUD_INTERACT", &EventUi::ClickMoveDrone, owner),
                               "drone_interact"),
                      {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -140}));
    // Visible from the start, unlike the drone's buttons.
    ui.Btn_x2Speed = &corner(WithIcon(EventButton(scene, "Btn_x2Speed", canvas, {}, {110, 110},
                                                  "HUD_SPEED", &EventUi::X2_Speed, owner),
                                      "speed"),
                             {-110, 420});
    // Lies exactly where Btn_x2Speed does, with the same size. Moving one means moving the other.
    gw::Image& speedUi = MakeImage(scene, "SpeedUi", canvas, {}, {110, 110}, kIcon);
    speedUi.SetSprite("speed_active", {110, 110});
    ui.SpeedUi = &Hidden(corner(speedUi.gameObject(), {-110, 420}));
    // The label is a child of SpeedUi, so it shows and hides with it; SpeedUi has to be assigned
    // before this line.
    Label(scene, "SpeedLabel", ui.SpeedUi->transform(), {0, 0}, {110, 40}, "HUD_SPEED", 18);

    // The hand that shows where to drag the view; it goes with the character's controls.
    gw::Image& hander = MakeImage(scene, "Hander", canvas, {}, {90, 90}, {1, 1, 1, 0.8f});
    hander.SetSprite("hand_drag", {90, 90});
    hander.SetRaycastTarget(false);
    // Three quarters across and half way up, which is the middle of the screen's right half at any
    // width.
    ui.Hander = &PinTo(hander.gameObject(), {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0});

    gw::Image& remote = MakeImage(scene, "dieuKhien", canvas, {}, {70, 70}, kIcon);
    remote.SetSprite("remote_control", {70, 70});
    remote.SetRaycastTarget(false);
    ui.dieuKhien = &Hidden(PinTo(remote.gameObject(), {1, 1}, {1, 1}, {-130, -24}));

    // The three lists are emptied first so that index i means the same weapon in each:
    // GunPlayers[i], BtnFires[i] and FireBtnReLoadUis[i].
    ui.GunPlayers.clear();
    ui.BtnFires.clear();
    ui.FireBtnReLoadUis.clear();
    for (int i = 0; i < 2; ++i) {
        gw::Image& gun = MakeImage(scene, Indexed("GunPlayers", i), canvas, {}, {360, 240},
                                   {0.4f, 0.4f, 0.45f, 1});
        gun.SetSprite(fmt::format("gun_view_{}", i), {360, 240});
        gun.SetRaycastTarget(false);
        ui.GunPlayers.push_back(&Hidden(PinTo(gun.gameObject(), {0.75f, 0}, {0.5f, 0}, {0, 0})));
        // Both fire buttons have one place and size and start hidden, so one at a time should be
        // shown.
        gw::GameObject& fire = Hidden(
            corner(WithIcon(i == 0 ? EventButton(scene, Indexed("BtnFires", i), canvas, {},
                                                 {170, 170}, "HUD_FIRE", &EventUi::Btn_Fire, owner)
                                   : PlainButton(scene, Indexed("BtnFires", i), canvas, {},
                                                 {170, 170}, "HUD_FIRE", owner),
                            "fire"),
                   {-130, 130}));
        ui.BtnFires.push_back(&fire);
        // The indicator is a child of its fire button and is hidden separately, so it can be seen
        // only while both are active.
        gw::GameObject& reload =
            Hidden(Label(scene, Indexed("FireBtnReLoadUis", i), fire.transform(), {0, -70},
                         {170, 30}, "HUD_RELOAD", 18)
                       .gameObject());
        // The reload bar empties over the reload and then hides the indicator.
        gw::Image& bar =
            MakeImage(scene, "ReLoadUi", reload.transform(), {0, -20}, {170, 8}, kIcon);
        // A horizontal fill lets the bar shorten by its fill amount, without its rectangle being
        // resized.
        bar.SetType(gw::Image::Type::Filled);
        bar.SetFillMethod(gw::Image::FillMethod::Horizontal);
        bar.SetRaycastTarget(false);
        // ReloadBullet sits on the indicator itself, which is inactive at this point, and is given
        // the bar it works on.
        reload.AddComponent<ReloadBullet>().ReLoadUi = &bar;
        ui.FireBtnReLoadUis.push_back(&reload);
    }
}

void BuildTutorials(gw::Scene& scene, UiManager& ui, gw::Transform& canvas) {
    constexpr std::array<std::string_view, 2> kHints = {"TUTORIAL_DRONE", "TUTORIAL_INTERACT"};
    for (int i = 0; i < static_cast<int>(kHints.size()); ++i) {
        // Both hints share one place above the middle of the screen. tutorial1 follows the order
        // of kHints: 0 is the drone's, 1 the interaction's.
        gw::GameObject& hint =
            Hidden(MakeElement(scene, Indexed("tutorial1", i), canvas, {0, 150}, {620, 90}));
        hint.AddComponent<gw::Image>().SetColor(kPanel);
        // The hint's plate must not catch touches, as it appears over the play area.
        hint.GetComponent<gw::Image>()->SetRaycastTarget(false);
        Label(scene, "Hint", hint.transform(), {0, 0}, {600, 80},
              kHints[static_cast<std::size_t>(i)], 26);
        ui.tutorial1.push_back(&hint);
    }
    // The first-play tutorial; the first tap takes it away.
    gw::GameObject& start = Hidden(MakePanel(scene, "TutorialStart", canvas, {0, 0, 0, 0.45f}));
    Label(scene, "TutorialText", start.transform(), {0, 40}, {900, 200}, "TUTORIAL_START", 30);
    Label(scene, "TutorialTap", start.transform(), {0, -160}, {600, 50}, "TUTORIAL_TAP", 24);
    start.AddComponent<Tutorial>();
    // A tap anywhere takes it away; as a button it is also what the back key closes.
    start.AddComponent<gw::Button>().onClick().AddListener([&start] { start.SetActive(false); });
    ui.TutorialStart = &start;
}

// Chapter two's and three's counters and the mini-games' controls.
void BuildPuzzleWidgets(gw::Scene& scene, UiManager& ui, gw::Transform& canvas) {
    const gw::Object& owner = ui;
    // Makes one hidden counter panel at height `y`. It returns the panel and writes the number's
    // text through `field`, a reference to the UiManager pointer, so one call fills both members.
    auto counter = [&](std::string name, std::string text, std::string_view term, float y,
                       gw::Text*& field) -> gw::GameObject* {
        gw::GameObject& panel =
            Hidden(CornerPanel(scene, std::move(name), canvas, {220, 48}, kTopLeft, {24, y}));
        Label(scene, "Label", panel.transform(), {-30, 0}, {140, 40}, term, 20);
        field = &Value(scene, std::move(text), panel.transform(), {70, 0}, {80, 40}, "", 24);
        return &panel;
    };
    // The two book counters can show together: the first spans -160 to -208 and the second starts
    // at -214, 6 units lower.
    ui.BeDaUi = counter("BeDaUi", "BeDatxt", "HUD_BOOKS_LEFT", -160, ui.BeDatxt);
    ui.SachSapXepUi =
        counter("SachSapXepUi", "SachSapXepUiTxt", "HUD_BOOKS_SORTED", -214, ui.SachSapXepUiTxt);
    // Uses the place of BeDaUi, which is also where UiMissionData begins, so these are not meant
    // to be visible at the same time.
    ui.TronVuongUi = counter("TronVuongUi", "TronVuongTxt", "HUD_SHAPES", -160, ui.TronVuongTxt);

    // The carried book (library books 0 to 5, shelf kinds 6 to 8) and turtle piece.
    for (int i = 0; i < 9; ++i) {
        // The books and the turtle pieces below share one place in the top right row. Measured
        // from the right edge, the pause button covers 24 to 114, the dieuKhien image 130 to 200
        // and these 240 to 320, so the three do not touch.
        gw::Image& book = MakeImage(scene, Indexed("Sachs", i), canvas, {}, {80, 80}, kIcon);
        book.SetSprite(fmt::format("book_{}", i), {80, 80});
        book.SetRaycastTarget(false);
        ui.Sachs.push_back(&Hidden(PinTo(book.gameObject(), {1, 1}, {1, 1}, {-240, -24})));
    }
    for (int i = 0; i < 6; ++i) {
        gw::Image& piece = MakeImage(scene, Indexed("ManhRuas", i), canvas, {}, {80, 80}, kIcon);
        piece.SetSprite(fmt::format("turtle_piece_{}", i), {80, 80});
        piece.SetRaycastTarget(false);
        ui.ManhRuas.push_back(&Hidden(PinTo(piece.gameObject(), {1, 1}, {1, 1}, {-240, -24})));
    }
    // Both exit buttons use the top left corner, where the mission title also sits; they cover
    // part of it if it is left visible.
    ui.Btn_ExistMiniGame3 = &Hidden(
        PinTo(PlainButton(scene, "Btn_ExistMiniGame3", canvas, {}, {140, 70}, "HUD_EXIT", owner),
              {0, 1}, {0, 1}, {24, -24}));
    ui.Btn_ExistMiniGame4 = &Hidden(
        PinTo(PlainButton(scene, "Btn_ExistMiniGame4", canvas, {}, {140, 70}, "HUD_EXIT", owner),
              {0, 1}, {0, 1}, {24, -24}));
    gw::GameObject& claw = Hidden(MakeElement(scene, "TutorialMini3", canvas, {0, 200}, {620, 80}));
    Label(scene, "Hint", claw.transform(), {0, 0}, {600, 70}, "TUTORIAL_CLAW", 26);
    ui.TutorialMini3 = &claw;
}

// The aim marker at the middle of the screen, where the interaction ray goes: a dot, and four
// ticks around it shown while the looked-at thing can be used. Each piece has a dark rim, so it
// shows on light and dark things alike. Nothing in it takes a tap.
void BuildAimMarker(gw::Scene& scene, gw::GameObject& hud) {
    // Taken from AimMarker, so the geometry built here follows that class's constant.
    constexpr float kRim = AimMarker::kRim;
    // A dark piece with its coloured inside, `kRim` units in from its edges.
    struct Rimmed {
        gw::Image& rim;
        gw::Image& inside;
    };
    auto rimmed = [&](std::string name, gw::Transform& parent, gw::Vec2 pos, gw::Vec2 inner,
                      gw::Color color) -> Rimmed {
        // The outer image grows by `kRim` on each side of `inner`. A tick of 4 by 12 gets a dark
        // piece of 4 + 2 * kRim by 12 + 2 * kRim.
        gw::Image& rim = MakeImage(scene, std::move(name), parent, pos,
                                   inner + gw::Vec2{2 * kRim, 2 * kRim}, AimMarker::kRimColor);
        rim.SetRaycastTarget(false);
        gw::GameObject& fill = scene.CreateObject("Fill", &rim.transform());
        gw::RectTransform& rt = gw::RectTransform::Ensure(fill);
        rt.StretchToParent();
        // For a stretched element the size delta is added to the parent's size. Taking 2 * kRim
        // off again brings the coloured part back to exactly `inner`, centred in its rim.
        rt.SetSizeDelta({-2 * kRim, -2 * kRim});
        gw::Image& inside = fill.AddComponent<gw::Image>();
        inside.SetColor(color);
        inside.SetRaycastTarget(false);
        return {rim, inside};
    };
    // Added to the HUD canvas object and not to the marker, which is hidden at the end of this
    // function; the component has to keep running to show it.
    AimMarker& aim = hud.AddComponent<AimMarker>();
    const Rimmed dot = rimmed("AimMarker", hud.transform(), {0, 0},
                              {AimMarker::kIdleSize, AimMarker::kIdleSize}, AimMarker::kIdleColor);
    // The dot's rim is the root of the whole marker. Its fill and the ticks are children, so
    // hiding this one object hides everything.
    gw::GameObject& marker = dot.rim.gameObject();
    aim.marker = &marker;
    aim.dot = &dot.inside;
    // Hidden separately from the marker, so the dot can be seen without its ticks. At 56 units
    // across it reaches 28 from the middle.
    gw::GameObject& ticks =
        MakeElement(scene, "AimMarkerUse", marker.transform(), {0, 0}, {56, 56});
    constexpr float kReach = 20;
    constexpr gw::Vec2 kAlong{4, 12};
    // The order matters: the first two entries are above and below, the last two left and right.
    // The loop chooses each tick's direction from its index.
    const std::array<gw::Vec2, 4> at = {gw::Vec2{0, kReach}, gw::Vec2{0, -kReach},
                                        gw::Vec2{-kReach, 0}, gw::Vec2{kReach, 0}};
    for (std::size_t i = 0; i < at.size(); ++i) {
        // Ticks above and below stand upright at 4 by 12, those at the sides lie flat at 12 by 4,
        // so each points at the dot. With its centre 20 units out, the coloured part of a tick
        // runs from 14 to 26.
        const gw::Vec2 size = i < 2 ? kAlong : gw::Vec2{kAlong.y, kAlong.x};
        rimmed(Indexed("AimTick", static_cast<int>(i)), ticks.transform(), at[i], size,
               AimMarker::kUsableColor);
    }
    aim.useTicks = &Hidden(ticks);
    // Shown by the marker's first frame, once the ray and the screens are known.
    Hidden(marker);
}

// The pickup icons fly from the middle of the screen to their counters.
std::vector<KeyUi*> BuildKeyIcons(gw::Scene& scene, gw::Transform& canvas,
                                  const std::array<gw::Transform*, kKeyIcons>& slots) {
    // In the order of the slots from BuildCounters, key card first. Changing one order alone would
    // send an icon to another item's counter.
    constexpr std::array<std::string_view, kKeyIcons> kSprites = {
        "key_card", "handcuffs", "gun", "bullet", "police_badge", "criminal_record"};
    gw::GameObject& holder = scene.CreateObject("KeyIcons", &canvas);
    // The holder covers the whole canvas, so an icon at {0, 0} starts in the middle of the screen.
    gw::RectTransform::Ensure(holder).StretchToParent();
    std::vector<KeyUi*> icons;
    for (int i = 0; i < kKeyIcons; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        gw::Image& image = MakeImage(scene, Indexed("KeyUis", i), holder.transform(), {0, 0},
                                     {120, 120}, {1, 1, 1, 1});
        image.SetSprite(std::string(kSprites[slot]), {120, 120});
        image.SetRaycastTarget(false);
        // The component is added before the object is hidden, so it never flies at build time.
        gw::GameObject& go = image.gameObject();
        // The object is inactive by the time KeyUi is added, so the component is not running while
        // the HUD is built.
        go.SetActive(false);
        KeyUi& key = go.AddComponent<KeyUi>();
        key.target = slots[slot];
        icons.push_back(&key);
    }
    return icons;
}

// Builds the pause, game-over and finish screens on a canvas of their own. Each is a full-size
// dimmed panel with its texts and buttons as children, so activating the panel brings up the
// screen in one step.
void BuildScreens(gw::Scene& scene, UiManager& ui) {
    gw::GameObject& canvas = HudCanvas(scene, "ScreenCanvas", hudorder::kScreens);
    const gw::Object& owner = ui;

    gw::GameObject& pause = Hidden(MakePanel(scene, "UiPauseGame", canvas.transform(), kDim));
    Label(scene, "PauseTitle", pause.transform(), {0, 140}, {600, 80}, "HUD_PAUSED", 48);
    EventButton(scene, "Btn_Continue", pause.transform(), {0, 10}, {300, 80}, "HUD_CONTINUE",
                &EventUi::Btn_Continue, owner);
    EventButton(scene, "Btn_Home", pause.transform(), {0, -100}, {300, 80}, "HUD_HOME",
                &EventUi::Btn_Home, owner);
    ui.UiPauseGame = &pause;

    gw::GameObject& over = Hidden(MakePanel(scene, "GameOverUi", canvas.transform(), kDim));
    // The title names the loss when the screen shows.
    ui.GameOverTitle = &Label(scene, "GameOverTitle", over.transform(), {0, 185}, {1000, 120},
                              "GAMEOVER_TITLE", 48);
    Label(scene, "GameOverMessage", over.transform(), {0, 80}, {800, 60}, "GAMEOVER_MESSAGE", 28);
    EventButton(scene, "Revive", over.transform(), {0, -40}, {340, 90}, "GAMEOVER_REVIVE",
                &EventUi::Revive, owner);
    // Both main-menu buttons leave the game the way the pause screen's home button does.
    ui.Btn_MainMenuOver =
        &Hidden(EventButton(scene, "Btn_MainMenuOver", over.transform(), {0, -160}, {300, 70},
                            "GAMEOVER_MAIN_MENU", &EventUi::Btn_Home, owner));
    // Btn_MainMenuOver has a hidden state of its own: activating this panel shows the title, the
    // message and the revive button, but not that one.
    ui.GameOverUi = &over;

    gw::GameObject& finish = Hidden(MakePanel(scene, "GameFinishUi", canvas.transform(), kDim));
    Label(scene, "FinishTitle", finish.transform(), {0, 150}, {800, 80}, "FINISH_TITLE", 52);
    Label(scene, "FinishMessage", finish.transform(), {0, 40}, {900, 120}, "FINISH_MESSAGE", 28);
    EventButton(scene, "Btn_MainMenuFinish", finish.transform(), {0, -140}, {300, 80},
                "FINISH_MAIN_MENU", &EventUi::Btn_Home, owner);
    ui.GameFinishUi = &finish;
}

PopUpmanager& BuildPopUps(gw::Scene& scene, const gw::Object& owner, HudRefs& refs) {
    gw::GameObject& canvas = HudCanvas(scene, "PopUpCanvas", hudorder::kPopUps);
    refs.popUpCanvas = &canvas;
    // The manager sits on the canvas, which stays active, and not on Container, which is hidden
    // between popups.
    PopUpmanager& popUps = canvas.AddComponent<PopUpmanager>();
    gw::GameObject& layer = Hidden(MakePanel(scene, "Container", canvas.transform(), kDim));
    popUps.Container = &layer;
    // One popup for each entry of Name_Popups, in the same order, so an index into that list is
    // also the index into PopUps. The entry itself is the message's term.
    for (int i = 0; i < static_cast<int>(ConstName::Name_Popups.size()); ++i) {
        // Hidden in addition to the container. Showing a popup takes two steps: activate Container
        // and then the one popup wanted.
        gw::GameObject& popUp = Hidden(
            MakeElement(scene, Indexed("PopUps", i), layer.transform(), {0, 20}, {720, 380}));
        popUp.AddComponent<gw::Image>().SetColor(kFrame);
        // A pickup's popup names its item above the offer.
        if (const std::string_view item = PopUpItemTerm(i); !item.empty())
            Label(scene, "Item", popUp.transform(), {0, 150}, {660, 50}, item, 34);
        Label(scene, "Message", popUp.transform(), {0, 40}, {660, 170},
              ConstName::Name_Popups[static_cast<std::size_t>(i)], 28);
        Label(scene, "Gift", popUp.transform(), {0, -90}, {660, 50}, "POPUP_GIFT", 24);
        popUps.PopUps.push_back(&popUp);
    }
    // The two buttons are shared by every popup, and lie above them.
    EventButton(scene, "ClosedPopup", layer.transform(), {-170, -230}, {260, 80}, "POPUP_CLOSE",
                &EventUi::ClosedPopup, owner);
    // The buttons clear the popup's frame. The frame is centred at 20 and 380 high, so it ends at
    // -170, while the buttons, centred at -230 and 80 high, begin at -190.
    EventButton(scene, "WatchAdsPopUp", layer.transform(), {170, -230}, {260, 80}, "POPUP_WATCH",
                &EventUi::WatchAdsPopUp, owner);
    return popUps;
}

void BuildRatePopUp(gw::Scene& scene, UiManager& ui) {
    gw::GameObject& canvas = HudCanvas(scene, "RateCanvas", hudorder::kRate);
    gw::GameObject& popUp = Hidden(MakePanel(scene, "PopUpRate", canvas.transform(), kDim));
    gw::GameObject& frame = MakeElement(scene, "RateFrame", popUp.transform(), {0, 0}, {720, 440});
    frame.AddComponent<gw::Image>().SetColor(kFrame);
    Label(scene, "RateTitle", frame.transform(), {0, 160}, {660, 60}, "RATE_TITLE", 36);
    Label(scene, "RateMessage", frame.transform(), {0, 90}, {660, 70}, "RATE_MESSAGE", 24);
    // Stars count from 1 for the label and for Rate, but from 0 in StarRates: pressing the third
    // star calls Rate(3), and its golden image is StarRates[2].
    for (int star = 1; star <= kStars; ++star) {
        // Centres the row on the third star: x is -220, -110, 0, 110 and 220.
        const float x = 110.0f * static_cast<float>(star - 3);
        gw::Button& button = MakeButton(
            scene, Indexed("Rate", star), frame.transform(), {x, -15}, {96, 96}, "",
            [star] {
                // EventButton takes only operations without an argument, so the star buttons
                // repeat its lookup and warning here and pass their number.
                if (EventUi* events = EventUi::instance)
                    events->Rate(star);
                else
                    gw::Log::Warning("HUD: a star pressed with no button handler");
            },
            ui);
        // Relies on MakeButton giving every button an image; there is no null check here.
        button.gameObject().GetComponent<gw::Image>()->SetColor(kStarSlot);
        Value(scene, "Stars", button.gameObject().transform(), {0, 0}, {96, 96},
              std::to_string(star), 34);
        gw::Image& filled = MakeImage(scene, Indexed("StarRates", star - 1),
                                      button.gameObject().transform(), {0, 0}, {84, 84}, kStar);
        filled.SetSprite("star", {84, 84});
        // The golden star lies on its button, so it must let the touch through, or a lit star
        // could not be pressed again.
        filled.SetRaycastTarget(false);
        Hidden(filled.gameObject());
        ui.StarRates.push_back(&filled);
    }
    ui.Btn_MaybeLate = &EventButton(scene, "Btn_MaybeLate", frame.transform(), {0, -150}, {300, 76},
                                    "RATE_MAYBE_LATER", &EventUi::Btn_MaybeLate, ui);
    // Takes the place of Btn_MaybeLate, with the same position and size. When this one is shown
    // the other has to be hidden.
    ui.Btn_Close = &Hidden(EventButton(scene, "Btn_Close", frame.transform(), {0, -150}, {300, 76},
                                       "RATE_CLOSE", &EventUi::Btn_Close, ui));
    ui.PopUpRate = &popUp;
}

void BuildFade(gw::Scene& scene, UiManager& ui) {
    gw::GameObject& canvas = HudCanvas(scene, "FadeCanvas", hudorder::kFade);
    // The one full-screen panel that is not hidden here. It is opaque black, so the scene starts
    // covered and stays so until the overlay is faded or switched off.
    gw::GameObject& overlay = MakePanel(scene, "UiConvertMap", canvas.transform(), {0, 0, 0, 1});
    ui.UiConvertMap = &overlay;
    ui.UiConvertMapImg = overlay.GetComponent<gw::Image>();
    // The title card: the chapter's name on the overlay as a scene starts.
    gw::Text& title = Label(scene, "ChapterTitle", overlay.transform(), {0, 0}, {900, 90}, "", 52);
    // The title is a child of the overlay and has no text yet. It needs both its words and
    // activation, and disappears whenever the overlay is switched off.
    title.gameObject().SetActive(false);
    ui.ChapterTitle = &title;
}

}  // namespace

HudRefs BuildHud(gw::Scene& scene) {
    HudRefs refs;
    // UiManager comes before every builder, because they store their elements in it and pass it on
    // as the buttons' owner.
    gw::GameObject& controller = scene.CreateObject("UiManager");
    UiManager& ui = controller.AddComponent<UiManager>();
    refs.ui = &ui;
    refs.showRate = &scene.CreateObject("ShowRate").AddComponent<ShowRate>();
    refs.checkInternet = &scene.CreateObject("CheckInternet").AddComponent<CheckInternet>();

    gw::GameObject& hud = HudCanvas(scene, "HudCanvas", hudorder::kHud);
    refs.hudCanvas = &hud;
    gw::Transform& canvas = hud.transform();
    BuildMissions(scene, ui, canvas);
    // Kept until the icons are built further down, which fly to these positions.
    const auto slots = BuildCounters(scene, ui, canvas);
    BuildCountdown(scene, ui, canvas);
    BuildAdCountdown(scene, canvas);
    BuildPuzzleWidgets(scene, ui, canvas);
    BuildActionButtons(scene, ui, canvas);
    gw::GameObject& pause =
        PinTo(EventButton(scene, "Pause", canvas, {}, {90, 90}, "", &EventUi::Pause, ui), {1, 1},
              {1, 1}, {-24, -24});
    pause.GetComponent<gw::Image>()->SetSprite("pause", {90, 90});
    // The plain tile's symbol; the desktop window's icon takes its place.
    Value(scene, "PauseSymbol", pause.transform(), {0, 0}, {90, 90}, "II", 36);
    BuildTutorials(scene, ui, canvas);
    BuildAimMarker(scene, hud);
    refs.KeyUis = BuildKeyIcons(scene, canvas, slots);

    BuildScreens(scene, ui);
    refs.popUps = &BuildPopUps(scene, ui, refs);
    BuildRatePopUp(scene, ui);
    BuildFade(scene, ui);

    // Looks through the objects that exist by now and keeps the first joystick found. One made
    // after BuildHud is not picked up, so anything that brings a joystick has to be built earlier,
    // as BuildGameSceneCore does with the player rig. With none in the scene the field is left as
    // it was.
    scene.ForEachObject([&ui](gw::GameObject& go) {
        if (!ui.joystick) ui.joystick = go.GetComponent<gw::FloatingJoystick>();
    });
    return refs;
}
