#include "engine/core/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace gw {

namespace {

// Slots 0..7 are the engine's own; the game's layers start at 8. A scene that needs another
// layer adds its name in a free slot here, so that every scene and every save agrees on it.
constexpr std::array<std::string_view, LayerMask::kLayerCount> kLayerNames{
    "Default",  // 0
    "TransparentFX", "Ignore Raycast", "",      "Water", "UI",   "", "",
    "Player",  // 8
    "NullBox",       "Controller",     "Drone", "line",  "wall",
};

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (kLayerNames[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return kLayerNames[static_cast<size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Warning("unknown physics layer '{}'", n);
            continue;
        }
        m = m | FromLayer(layer);
    }
    return m;
}

}  // namespace gw
