#pragma once
// The outside services of an engine: the one module through which game code reaches advertising,
// analytics, remote configuration, attribution, the device and the translated texts. An engine
// that has none yet (a unit test building a bare engine) gets the offline defaults.

#include "engine/core/Engine.h"
#include "engine/services/Services.h"

inline gw::Services& ServicesOf(gw::Engine& e) {
    return e.ModuleOrCreate<gw::Services>();
}
