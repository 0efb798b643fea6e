/*
 * Loads the menu scene in the background while a loading bar fills, and holds back its activation
 * until AllowMenu runs. Two paths lead there, the bar's completion and the closing of the app-open
 * ad, and whichever comes first releases the menu; without a bar it is released at once.
 */
#include "boot/LoadGame.h"

#include "boot/ConstName.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/motion/Ease.h"
#include "engine/motion/TweenEngine.h"
#include "engine/ui/Image.h"
#include "services/ManagerAds.h"

LoadGame* LoadGame::instance = nullptr;

void LoadGame::Awake() {
    instance = this;
}

void LoadGame::Start() {
    gw::KeyStore& prefs = engine().prefs();
    prefs.SetInt(ConstName::CountPopup, 0);
    prefs.Flush();
    prefs.SetInt(ConstName::CheckShowRateFirst, 0);

    m_asyncOperation = engine().scenes().LoadSceneAsync(std::string(ConstName::MenuGame));
    if (m_asyncOperation) m_asyncOperation->SetAllowSceneActivation(false);

    if (imgLoading) {
        gw::Image* bar = imgLoading;
        engine()
            .ModuleOrCreate<gw::TweenEngine>()
            .To(
                *bar, [bar] { return bar->fillAmount(); },
                [bar](float f) { bar->SetFillAmount(f); }, 1.0f, kBarSeconds)
            .SetEase(gw::Ease::InOutSine)
            .OnComplete([self = gw::Ref<LoadGame>(this)] {
                // If this component has gone by the time the bar is full, the Ref gives null and
                // nothing is called.
                if (LoadGame* me = self.get()) me->AllowMenu();
            });
    } else {
        gw::Log::Warning("LoadGame: no loading bar; the menu shows at once");
        AllowMenu();
    }
    StartSequence(AskForAppOpenAd());
}

gw::Sequence LoadGame::AskForAppOpenAd() {
    co_await gw::WaitForSeconds(kAppOpenAt);
    if (!ManagerAds::ins) co_return;
    // Id 0 means not subscribed, so a handler is added only once, and before the ad is shown so
    // that its closing is not missed.
    if (closeOpenAdsId_ == 0)
        closeOpenAdsId_ = ManagerAds::ins->AddCloseOpenAds(*this, [this] { CloseOpenAds(); });
    ManagerAds::ins->ShowAppOpenAd();
}

void LoadGame::CloseOpenAds() {
    AllowMenu();
}

void LoadGame::AllowMenu() {
    if (m_asyncOperation) m_asyncOperation->SetAllowSceneActivation(true);
}

void LoadGame::OnDisable() {
    // The handler captures this, so it must not stay registered once the component is gone.
    if (closeOpenAdsId_ != 0 && ManagerAds::ins)
        ManagerAds::ins->RemoveCloseOpenAds(closeOpenAdsId_);
    closeOpenAdsId_ = 0;
}

void LoadGame::OnDestroy() {
    if (instance == this) instance = nullptr;
}
