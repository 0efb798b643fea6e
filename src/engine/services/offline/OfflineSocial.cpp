/*
 * Stands in for a social SDK by answering through the scheduler instead of inside the call. Init
 * stores the hide callback and posts the completion, which sets the initialised flag that
 * ActivateApp requires. SimulateOverlay posts a call to the stored hide callback. Posted work
 * checks a weak reference first, since the object may be gone by then.
 */
#include "engine/services/offline/OfflineSocial.h"

#include "engine/core/Log.h"

namespace gw {

OfflineSocial::OfflineSocial(ServiceScheduler& scheduler, SocialBehaviour behaviour)
    : scheduler_(scheduler), behaviour_(behaviour) {}

void OfflineSocial::Init(std::function<void()> onInit, std::function<void(bool)> onHide) {
    ++initCalls_;
    onHide_ = std::move(onHide);
    if (initialised_ || initialising_) {
        Log::Warning("Social: Init called again");
    }
    initialising_ = true;
    std::weak_ptr<char> alive = alive_;
    scheduler_.Post(behaviour_.initDelaySeconds, [this, alive, onInit = std::move(onInit)] {
        if (!alive.lock()) return;
        initialising_ = false;
        // Once true the flag stays true. onInit runs on failure as well, so callers must check
        // IsInitialized to learn the result.
        initialised_ = initialised_ || !behaviour_.initFails;
        if (onInit) onInit();
    });
}

void OfflineSocial::ActivateApp() {
    if (!initialised_) {
        Log::Warning("Social: ActivateApp before the SDK is initialised; ignored");
        return;
    }
    ++activations_;
}

void OfflineSocial::SimulateOverlay(bool isGameShown) {
    std::weak_ptr<char> alive = alive_;
    scheduler_.Post(0, [this, alive, isGameShown] {
        if (alive.lock() && onHide_) onHide_(isGameShown);
    });
}

}  // namespace gw
