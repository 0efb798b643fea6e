/*
 * Counts each start request but switches on and logs only the first.
 */
#include "engine/services/offline/OfflineInSceneAds.h"

#include "engine/core/Log.h"

namespace gw {

void OfflineInSceneAds::Start() {
    ++startCalls_;
    if (started_) return;
    started_ = true;
    Log::Info("In-scene ads: started (offline; surfaces stay blank)");
}

}  // namespace gw
