/*
 * Runs the game scene's screens by switching HUD objects on and off, with a shared helper that
 * logs a missing reference and carries on. Plain calls take effect at once; the timed steps are
 * sequences or tween callbacks that wait and then change the screen. Scene start, chapter change
 * and the end of the game share one fade, whose index chooses what follows it. Popups freeze the
 * game through the engine's time scale after a short delay, and the pending freezes are kept so
 * they can be stopped. A revive counter lets a waiting game-over step find out that it is out of
 * date.
 */
#include "ui/UiManager.h"

#include <string>

#include "audio/AudioManagers.h"
#include "boot/ConstName.h"
#include "boot/Pref.h"
#include "engine/core/Checked.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/motion/TweenEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "level/GameContext.h"
#include "level/GameController.h"
#include "level/Map1.h"
#include "level/MapController.h"
#include "mechanisms/Btn_OpenDoor.h"
#include "mechanisms/Items.h"
#include "services/AnalyticsSet.h"
#include "services/CheckInternet.h"
#include "services/GameServices.h"
#include "services/ManagerAds.h"
#include "ui/EventUi.h"
#include "ui/PopUpmanager.h"

UiManager* UiManager::ins = nullptr;

namespace {

constexpr gw::Color kWhite{1, 1, 1, 1};
constexpr gw::Color kRed{1, 0, 0, 1};
constexpr gw::Color kOpaqueBlack{0, 0, 0, 1};
// Seconds of the fade overlay's colour change.
constexpr float kFadeTime = 3;
constexpr float kOverFadeTime = 2;
// Delay between the game-over screen and its main-menu button.
constexpr float kMainMenuDelay = 3;
// A reward popup freezes the game this long after it shows; the rating popup a little later.
constexpr float kPopUpPauseDelay = 0.3f;
constexpr float kRatePauseDelay = 0.6f;
// The countdown turns red from this many seconds down.
constexpr int kCountdownWarning = 5;
// The popups that need the network measured at scene start.
constexpr int kOnlinePopUpBooks = 18;
constexpr int kOnlinePopUpPillar = 21;
constexpr int kMission7PopUp = 20;

}  // namespace

void UiManager::Awake() {
    ins = this;
    GameContext::Of(engine()).Enter(this);
}

void UiManager::OnDestroy() {
    // Clears the pointer only if it is still this manager's: when another one's Awake has already
    // replaced it, that one has to stay reachable.
    if (ins == this) ins = nullptr;
    GameContext::Of(engine()).Leave(this);
}

void UiManager::Start() {
    if (ManagerAds::ins) timePopUp = ManagerAds::ins->timeShowAds;
    if (Pref::GetPointLoadChapter(engine()) == 0) {
        Pref::SetFirstGet(engine(), 0);
        Show(TutorialStart, true, "TutorialStart");
    }
    // Target alpha 0 with index 0 is the scene-start fade: opaque black with the chapter title, a
    // wait of 1 s, then 3 s to transparent.
    StartSequence(StartConverMap(1, 0, 0));
}

void UiManager::Show(gw::GameObject* go, bool status, const char* what) {
    if (!go) {
        gw::Log::Warning("UiManager: {} is not set", what);
        return;
    }
    go->SetActive(status);
}

void UiManager::ShowText(gw::Text* text, std::string value, const char* what) {
    if (!text) {
        gw::Log::Warning("UiManager: {} is not set", what);
        return;
    }
    text->SetText(std::move(value));
}

// Missions.

void UiManager::ShowMissionIcon(int id) {
    // This test comes before the loop because the loop hides every icon that does not match; an id
    // without an entry leaves the current icon alone.
    if (!gw::ElementAt(UiMissionIcon, id, "UiManager.UiMissionIcon")) return;
    for (std::size_t i = 0; i < UiMissionIcon.size(); ++i)
        if (UiMissionIcon[i]) UiMissionIcon[i]->SetActive(static_cast<int>(i) == id);
}

void UiManager::SetUiMission(int id) {
    Show(MissionTitle, true, "MissionTitle");
    // An id without a panel ends here, with the mission area shown but the panels, icon and
    // counters unchanged.
    if (!gw::ElementAt(UiMission, id, "UiManager.UiMission")) return;
    for (std::size_t i = 0; i < UiMission.size(); ++i)
        if (UiMission[i]) UiMission[i]->SetActive(static_cast<int>(i) == id);
    // The icon that goes with each mission; -1 leaves the icon shown before.
    static constexpr int kIcon[kMissionCount] = {-1, -1, -1, -1, 1, 2, 3, 0, 4, 5, 6, 6, 7};
    // Zero is a real icon, hence the >= test: mission 7 gives icon 0, while mission 2 gives -1 and
    // keeps the old one. The upper bound protects the table, since the lookup above checks only
    // the panel list's length.
    if (id < kMissionCount && kIcon[id] >= 0) ShowMissionIcon(kIcon[id]);
    // Chapter two's missions bring their counters.
    if (id == 5 && GameController::ins) SetBeDaUi(6 - GameController::ins->GetSach());
    // The shelf counter goes back to 0/8 each time mission 6 is set, whatever it showed before.
    if (id == 6) SetSachSapXepUi(0);
}

// Shows two panels together under the fixed icon 5. Unlike the single-id form it leaves the
// mission area's visibility alone and sets no counters, and an id that matches no panel just shows
// nothing.
void UiManager::SetUiMission(int id1, int id2) {
    for (std::size_t i = 0; i < UiMission.size(); ++i) {
        const int n = static_cast<int>(i);
        if (UiMission[i]) UiMission[i]->SetActive(n == id1 || n == id2);
    }
    ShowMissionIcon(5);
}

void UiManager::SetIconMission(int id) {
    ShowMissionIcon(id);
}

void UiManager::SetCountMission(int id, std::string s) {
    if (gw::Text** t = gw::ElementAt(Counts, id, "UiManager.Counts"))
        ShowText(*t, std::move(s), "UiManager.Counts");
}

void UiManager::SetUiMission(bool status) {
    Show(TimeSupUi, false, "TimeSupUi");
    if (TimeSupTxt) TimeSupTxt->SetColor(kWhite);
    Show(MissionTitle, status, "MissionTitle");
}

void UiManager::SetUiMissionContent(bool status) {
    Show(MissionTitle, status, "MissionTitle");
}

void UiManager::SetMission7() {
    SetPopUp(kMission7PopUp, ConstName::CheckWatchAdsPopUp[0]);
    // The mission is set whether or not the popup appeared, as SetPopUp does not report a declined
    // request.
    SetUiMission(7);
}

// Chapter one's counters.

void UiManager::SetData(std::span<const int> data) {
    Show(UiMissionData, true, "UiMissionData");
    for (std::size_t i = 0; i < data.size(); ++i) {
        gw::Text** t = gw::ElementAt(dataMap1s, i, "UiManager.dataMap1s");
        if (!t) continue;
        std::string value = std::to_string(data[i]);
        // The slot decides the limit shown: 2 in the handcuffs slot reads 2/3 and 4 in the bullets
        // slot reads 4/5, while the other slots show the bare number.
        if (i == GameController::kHandcuffs) value += "/3";
        if (i == GameController::kBullets) value += "/5";
        ShowText(*t, std::move(value), "UiManager.dataMap1s");
    }
}

void UiManager::SetUiMissionData(bool status) {
    Show(UiMissionData, status, "UiMissionData");
}

void UiManager::DisPlayerData() {
    if (!GameController::ins) {
        gw::Log::Warning("UiManager: no level controller for the key-card count");
        return;
    }
    ShowText(CountCard, std::to_string(GameController::ins->GetCard()), "CountCard");
}

// The countdown.

void UiManager::SetActiveTime(bool status) {
    Show(TimeSupUi, status, "TimeSupUi");
    // SetTimeRun only ever turns the text red, so the colour has to be reset here or the next
    // countdown would begin in red.
    if (TimeSupTxt) TimeSupTxt->SetColor(kWhite);
}

void UiManager::SetTimeRun(int time) {
    if (!TimeSupTxt) {
        gw::Log::Warning("UiManager: TimeSupTxt is not set");
        return;
    }
    // Pads to two digits: 7 gives 00:07 and 42 gives 00:42. The minutes are fixed text, so the
    // result reads as a clock for 0 to 59.
    TimeSupTxt->SetText((time < 10 ? "00:0" : "00:") + std::to_string(time));
    if (time <= kCountdownWarning) TimeSupTxt->SetColor(kRed);
}

// Action buttons.

void UiManager::DisPlayBtn_interact() {
    Show(Btn_interact, true, "Btn_interact");
}

void UiManager::Hide_BtnInteract() {
    Show(Btn_interact, false, "Btn_interact");
}

void UiManager::Player(bool status) {
    Show(UiDroneTele, status, "UiDroneTele");
    Show(Hander, status, "Hander");
    Show(Jump, status, "Jump");
    // Hidden for both values of status; bringing the button back is left to DisPlayBtn_interact.
    Show(Btn_interact, false, "Btn_interact");
}

void UiManager::SetUiPause(bool status) {
    Show(Jump, status, "Jump");
    // The drone buttons follow only when CheckDrone is set; otherwise they keep their present
    // state in both directions.
    if (GameController::ins && GameController::ins->CheckDrone) {
        Show(UiDroneBtn, status, "UiDroneBtn");
        Show(UiDroneTele, status, "UiDroneTele");
    }
}

void UiManager::Btn_Drone(bool status) {
    Show(UiDroneBtn, status, "UiDroneBtn");
    Show(UiDroneTele, status, "UiDroneTele");
}

gw::Sequence UiManager::SetDrone(float time, bool status) {
    co_await gw::WaitForSeconds(time);
    Btn_Drone(status);
}

// Despite sharing its name with the timed form, this one leaves the drone's own buttons alone: it
// drops the interact button and switches Jump.
void UiManager::SetDrone(bool status) {
    Show(Btn_interact, false, "Btn_interact");
    Show(Jump, status, "Jump");
}

void UiManager::SetBtnDrone(bool status) {
    Show(UiDroneTele, status, "UiDroneTele");
}

void UiManager::DisPlayBtn_DroneMove(bool status) {
    Show(Btn_DroneMove, status, "Btn_DroneMove");
}

// Tutorials.

void UiManager::SetTutorialStart(bool status) {
    Show(TutorialStart, status, "TutorialStart");
}

bool UiManager::GetTutorial() const {
    // Reads the panel's own flag, so it stays true under an inactive parent, unlike the hierarchy
    // test in Tutorial::Update.
    return TutorialStart && TutorialStart->activeSelf();
}

// Screens and the fade overlay.

void UiManager::SetPauseGame(bool status) {
    Show(UiPauseGame, status, "UiPauseGame");
}

// Color is the overlay's target alpha: 0 uncovers the scene, 1 covers it. After time seconds the
// fade runs for kFadeTime, then index picks the next step: 1 activates the reloaded game scene, 2
// starts the finish screen, and other values only hide the overlay.
gw::Sequence UiManager::StartConverMap(float time, float Color, int index) {
    // The chapter's name stands on the overlay only while a scene starts, not on the fades that
    // end a chapter or the game.
    ShowChapterTitle(Color == 0 && index == 0);
    // Uncovering has to begin from opaque black, and it is set before the wait so that the scene
    // stays covered until the fade begins.
    if (Color == 0) {
        if (UiConvertMapImg) UiConvertMapImg->SetColor(kOpaqueBlack);
        Show(UiConvertMap, true, "UiConvertMap");
    }
    co_await gw::WaitForSeconds(time);
    Show(UiConvertMap, true, "UiConvertMap");
    // Loading begins along with the fade but activation is held back, so the new scene cannot cut
    // in before the screen has finished fading; the completion callback releases it.
    if (index == 1) {
        asyncLoad = engine().scenes().LoadSceneAsync(kGameSceneIndex);
        if (asyncLoad) asyncLoad->SetAllowSceneActivation(false);
    }
    if (!UiConvertMapImg) {
        gw::Log::Warning("UiManager: UiConvertMapImg is not set; the fade is skipped");
        co_return;
    }
    auto& tweens = engine().ModuleOrCreate<gw::TweenEngine>();
    gw::ColorTo(tweens, *UiConvertMapImg, gw::Color{0, 0, 0, Color}, kFadeTime)
        .OnComplete([this, index] {
            Show(UiConvertMap, false, "UiConvertMap");
            if (index == 1 && asyncLoad) asyncLoad->SetAllowSceneActivation(true);
            if (index == 2) StartSequence(SetFinish(0));
        });
}

void UiManager::ShowChapterTitle(bool status) {
    if (!ChapterTitle) {
        gw::Log::Warning("UiManager: ChapterTitle is not set");
        return;
    }
    // The term is looked up on each showing, so it follows the stored save point; hiding leaves
    // the old term in place.
    if (status) ChapterTitle->SetTerm(ChapterTitleTerm(Pref::GetPointSave(engine())));
    ChapterTitle->gameObject().SetActive(status);
}

std::string UiManager::ChapterTitleTerm(int savePoint) {
    // Save points 0 to 2 are chapter one's, 3 to 5 chapter two's, the rest chapter three's.
    const int chapter = savePoint <= 2 ? 1 : savePoint <= 5 ? 2 : 3;
    // This is a term for SetTerm, not display text; save point 4, for example, gives
    // MENU_CHAPTER_2.
    return "MENU_CHAPTER_" + std::to_string(chapter);
}

void UiManager::SetConverOver(LossKind kind) {
    Show(Hander, false, "Hander");
    Show(UiConvertMap, true, "UiConvertMap");
    if (!UiConvertMapImg) {
        gw::Log::Warning("UiManager: UiConvertMapImg is not set; the fade is skipped");
        // A missing image costs only the fade: the game-over sequence starts at once.
        StartSequence(SetOver(0, kind));
        return;
    }
    auto& tweens = engine().ModuleOrCreate<gw::TweenEngine>();
    // Remembered so that a revive during the 2 s fade can be noticed: StopGameOver raises the
    // counter and the callback then starts no game over. The overlay is hidden in either case, or
    // a revived player would be left behind a black screen.
    const int run = overRun_;
    ShowChapterTitle(false);
    gw::ColorTo(tweens, *UiConvertMapImg, kOpaqueBlack, kOverFadeTime)
        .OnComplete([this, run, kind] {
            Show(UiConvertMap, false, "UiConvertMap");
            if (run == overRun_) StartSequence(SetOver(0, kind));
        });
}

gw::Sequence UiManager::SetOver(float time, LossKind kind) {
    // The loss takes over from a pause: a freeze still to land would stop the game-over screen
    // and its buttons.
    if (EventUi::instance) EventUi::instance->EndPause();
    // Taken before the first wait and compared after each one, so a revive at any point in between
    // ends the sequence before it touches the screen again.
    const int run = overRun_;
    if (AudioManagers::Ins)
        AudioManagers::Ins->SetSfx(AudioManagers::Ins->LosedGame, 1);
    else
        gw::Log::Warning("UiManager: no audio hub for the lose sound");
    co_await gw::WaitForSeconds(time);
    if (run != overRun_) co_return;
    HidePlayer();
    if (GameOverTitle)
        GameOverTitle->SetTerm(std::string(LossTitleTerm(kind)));
    else
        gw::Log::Warning("UiManager: GameOverTitle is not set");
    Show(GameOverUi, true, "GameOverUi");
    // Only the screen's presentation: the button comes even while the game stands.
    co_await gw::WaitForSecondsRealtime(kMainMenuDelay);
    // StopGameOver has already hidden the button when a revive falls within these 3 s; going on
    // would show it again during play.
    if (run != overRun_) co_return;
    Show(Btn_MainMenuOver, true, "Btn_MainMenuOver");
}

void UiManager::SetAcGameOver(bool status) {
    Show(GameOverUi, status, "GameOverUi");
}

void UiManager::StopGameOver() {
    ++overRun_;
    // Raising the counter stops only steps still to come, so a button already on screen has to be
    // hidden here. GameOverUi itself is switched by SetAcGameOver.
    Show(Btn_MainMenuOver, false, "Btn_MainMenuOver");
}

gw::Sequence UiManager::SetFinish(float time) {
    co_await gw::WaitForSeconds(time);
    // The game is over: a freeze still to land would stand over the finish screen.
    if (EventUi::instance) EventUi::instance->EndPause();
    Show(GameFinishUi, true, "GameFinishUi");
    AnalyticsSet::SetEvent(engine(), "WinGame_3");
}

// The game's time scale.

gw::Sequence UiManager::PauseGame() {
    co_await gw::WaitForSeconds(kPopUpPauseDelay);
    // SetPopUp keeps this sequence in popUpPause_, so CancelPendingPause can stop it before this
    // line is reached.
    engine().time().timeScale = 0;
}

// The id is both the choice of delay and the new time scale: 1 resumes at scale 1 without a delay,
// 0 freezes after kRatePauseDelay.
gw::Sequence UiManager::PauseGame(int id) {
    co_await gw::WaitForSeconds(id == 1 ? 0.0f : kRatePauseDelay);
    engine().time().timeScale = static_cast<float>(id);
}

// Applies at once and does not stop a freeze that is still waiting; CancelPendingPause does that.
void UiManager::SetPause(int status) {
    engine().time().timeScale = static_cast<float>(status);
}

// Reward popups.

void UiManager::SetPopUp(int idSprite, std::string_view giftId) {
    // Items without a popup of their own ask with -1; such a request shows, counts and pauses
    // nothing.
    if (idSprite < 0 || idSprite >= static_cast<int>(ConstName::Name_Popups.size())) {
        gw::Log::Info("UiManager: popup {} does not exist; nothing shown", idSprite);
        return;
    }
    // These two popups are dropped quietly when offline, and a missing CheckInternet counts as
    // offline. Returning here also keeps the freeze below from being scheduled.
    if ((idSprite == kOnlinePopUpBooks || idSprite == kOnlinePopUpPillar) &&
        !(CheckInternet::instance && CheckInternet::instance->checkInternet))
        return;
    if (!PopUpmanager::Instance) {
        gw::Log::Warning("UiManager: no popup layer for popup {}", idSprite);
        return;
    }
    // When the layer reports that it showed nothing, the game must keep running, since there would
    // be no popup to dismiss.
    if (!PopUpmanager::Instance->SetPopUp(idSprite, giftId)) return;
    popUpPause_ = StartSequence(PauseGame());
}

void UiManager::CancelPendingPause() {
    StopSequence(popUpPause_);
    StopSequence(ratePause_);
}

// The rating popup.

void UiManager::SetRatePopUpStart() {
    // A nonzero value means a five-star answer was already stored by SetRate, so the popup is not
    // offered again.
    if (Pref::GetRate(engine()) != 0) return;
    SetPopUpRate(true);
    Pref::SetShowRate(engine(), 1);
}

// Lights the first id stars, so 3 lights images 0 to 2. Below five the popup stays open with its
// dismiss buttons swapped and nothing is stored; exactly five stores the answer, closes the popup
// and opens the store page.
void UiManager::SetRate(int id) {
    for (std::size_t i = 0; i < StarRates.size(); ++i)
        if (StarRates[i]) StarRates[i]->gameObject().SetActive(static_cast<int>(i) < id);
    if (id < 5) {
        Show(Btn_MaybeLate, false, "Btn_MaybeLate");
        Show(Btn_Close, true, "Btn_Close");
        return;
    }
    // Values above 5 have lit all the stars by now, but they store nothing and leave the popup
    // open.
    if (id != 5) {
        gw::Log::Warning("UiManager: {} stars is not a rating", id);
        return;
    }
    // Stored before the page is opened, so a failed OpenURL still counts as rated.
    Pref::SetRate(engine(), 1);
    AnalyticsSet::SetRateLog(engine(), 5);
    SetPopUpRate(false);
    gw::Services& services = ServicesOf(engine());
    const gw::Settings::Store& store = services.settings().store;
    const std::string url = "https://" + store.host + "/store/apps/details?id=" + store.appId;
    if (!services.platform().OpenURL(url)) gw::Log::Warning("UiManager: could not open {}", url);
}

void UiManager::SetPopUpRate(bool status) {
    Show(PopUpRate, status, "PopUpRate");
    if (!status) {
        // The order matters for a popup closed within its 0.6 s delay: a freeze left waiting would
        // set the scale back to 0 after the next line, with no popup on screen.
        StopSequence(ratePause_);
        engine().time().timeScale = 1;
        return;
    }
    ratePause_ = StartSequence(PauseGame(0));
}

void UiManager::LoadScene(int scene) {
    engine().scenes().LoadScene(scene);
}

void UiManager::SetWin1() {
    StartSequence(SetFire(false, 0, 0));
    // True means shown here: Jump returns, and the drone buttons with it if CheckDrone is set.
    SetUiPause(true);
}

// The drone tutorial.

void UiManager::DisPlayTutorial(bool status) {
    // The interaction ray is off while the tutorial is up and runs again when it is hidden.
    SetRayCastRunning(!status);
    // Showing and hiding both point EventUi's item at the first door button of chapter one; if
    // that button is missing, the old item stays and the rest of the tutorial still goes ahead.
    if (EventUi::instance) {
        Map1* map1 = MapController::Ins ? MapController::Ins->Map1 : nullptr;
        Btn_OpenDoor* const* button =
            map1 ? gw::ElementAt(map1->BtnOpenDoors, 0, "Map1.BtnOpenDoors") : nullptr;
        if (button && *button)
            EventUi::instance->item = (*button)->gameObject().GetComponent<gw::Items>();
        else
            gw::Log::Warning("UiManager: chapter one's first door button is not set");
    }
    Show(Btn_DroneMove2, status, "Btn_DroneMove2");
    StartSequence(Settutorial(status, 0, 0));
}

gw::Sequence UiManager::Settutorial(bool status, int index, float time) {
    co_await gw::WaitForSeconds(time);
    if (gw::GameObject** hint = gw::ElementAt(tutorial1, index, "UiManager.tutorial1"))
        Show(*hint, status, "UiManager.tutorial1");
    // FreezePlayer takes the release flag, the opposite of status: showing a hint holds the player
    // and hiding it lets go. This happens even when the hint object is missing.
    FreezePlayer(!status);
}

// Shows the interact hint and holds the player without a delay. It has no hiding counterpart of
// its own; the timed form with status false and index 1 undoes both steps.
void UiManager::Settutorial() {
    if (gw::GameObject** hint = gw::ElementAt(tutorial1, 1, "UiManager.tutorial1"))
        Show(*hint, true, "UiManager.tutorial1");
    FreezePlayer(false);
}
