#pragma once
// The boot scene's controller: resets the per-run keys, loads the menu behind a 9 s loading bar,
// and asks for an app-open ad one second before the bar is full. The menu shows when the bar is
// full, or as soon as the app-open ad closes.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signal.h"

namespace gw {
class Image;
}

class LoadGame : public gw::Behaviour {
    GW_COMPONENT(LoadGame, gw::Behaviour);

  public:
    static LoadGame* instance;
    static constexpr float kBarSeconds = 9;
    static constexpr float kAppOpenAt = 8;

    gw::Image* imgLoading = nullptr;
    std::shared_ptr<gw::AsyncOperation> m_asyncOperation;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Lets the held menu load activate (harmless when it already may).
    void CloseOpenAds();

  private:
    gw::Sequence AskForAppOpenAd();
    void AllowMenu();
    gw::SignalId closeOpenAdsId_ = 0;
};
