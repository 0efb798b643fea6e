/*
 * Holds the chapter templates in a single object that survives scene loads and hands them out by
 * index, with null when there is no usable template.
 */
#include "boot/LoadData.h"

#include "engine/core/Checked.h"
#include "engine/core/Log.h"

LoadData* LoadData::ins = nullptr;

void LoadData::Awake() {
    if (ins && ins != this) {
        gw::Log::Warning("LoadData: a template holder exists already; removing the new one");
        engine().Destroy(&gameObject());
        return;
    }
    ins = this;
    engine().scenes().DontDestroyOnLoad(gameObject());
}

void LoadData::OnDestroy() {
    // False for a duplicate being removed, so the first holder stays registered.
    if (ins == this) ins = nullptr;
}

const gw::Prefab* LoadData::Map(int index) const {
    const gw::Prefab* map = gw::ElementAt(Maps, index, "LoadData.Maps");
    if (map && !*map) {
        gw::Log::Warning("LoadData: chapter template {} is empty", index);
        return nullptr;
    }
    return map;
}
