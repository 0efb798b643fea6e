/*
 * Loads the game's settings from the assets folder and clears their base directory before
 * returning them.
 */
#include "services/GameSettings.h"

#include "engine/platform/AssetsDir.h"

std::filesystem::path GameSettingsFile() {
    return gw::AssetsDir() / "game-settings.json";
}

gw::Settings GameSettings() {
    gw::Settings s = gw::Settings::Load(GameSettingsFile(), true);
    s.baseDir.clear();
    return s;
}
