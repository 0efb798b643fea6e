#pragma once
// The social SDK without a network: initialisation answers a frame later (or after
// `initDelaySeconds`) and succeeds unless `initFails`; activations are counted. The desktop
// backend calls `SimulateOverlay` to exercise the hide callback.

#include <functional>
#include <memory>

#include "engine/services/ServiceScheduler.h"
#include "engine/services/Social.h"

namespace gw {

struct SocialBehaviour {
    bool initFails = false;
    float initDelaySeconds = 0.0f;
};

class OfflineSocial final : public Social {
  public:
    OfflineSocial(ServiceScheduler& scheduler, SocialBehaviour behaviour);

    bool IsInitialized() const override { return initialised_; }
    void Init(std::function<void()> onInit, std::function<void(bool)> onHide) override;
    void ActivateApp() override;

    // The SDK covers (false) or uncovers (true) the game; raised on the next frame.
    void SimulateOverlay(bool isGameShown);

    int activations() const { return activations_; }
    int initCalls() const { return initCalls_; }

  private:
    ServiceScheduler& scheduler_;
    SocialBehaviour behaviour_;
    bool initialised_ = false;
    bool initialising_ = false;
    int activations_ = 0;
    int initCalls_ = 0;
    std::function<void(bool)> onHide_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace gw
