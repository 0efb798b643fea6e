#pragma once
// The outside services of an engine: the one module through which game code reaches advertising,
// analytics, remote configuration, attribution, the device and the translated texts. An engine
// that has none yet (a unit test building a bare engine) gets the offline ones with the game's
// settings, the device offline.

#include "engine/core/Engine.h"
#include "engine/services/Services.h"
#include "services/GameSettings.h"

inline gw::Services& ServicesOf(gw::Engine& e) {
    if (gw::Services* s = e.GetModule<gw::Services>()) return *s;
    gw::ServicesOptions options;
    options.settings = GameSettings();
    options.settings.platform.reachability = gw::NetworkReachability::NotReachable;
    return e.AddModule<gw::Services>(e, std::move(options));
}
