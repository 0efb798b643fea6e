#pragma once
// In-scene ads without a network: starting is recorded and logged; no surface shows anything.

#include "engine/services/InSceneAds.h"

namespace gw {

class OfflineInSceneAds final : public InSceneAds {
  public:
    void Start() override;
    bool started() const { return started_; }
    int startCalls() const { return startCalls_; }

  private:
    bool started_ = false;
    int startCalls_ = 0;
};

}  // namespace gw
