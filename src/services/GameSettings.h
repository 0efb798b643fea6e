#pragma once
// The game's own settings: its mediation keys, app-open ad unit, attribution token and store
// page, read from game-settings.json in the assets folder (the engine knows none of them). A
// player's or a test's settings file is read over these.

#include "engine/services/Settings.h"

// The game's settings file in the assets folder.
std::filesystem::path GameSettingsFile();

// Reads GameSettingsFile() (a missing or damaged file is reported, and what could not be read
// stays the engine's empty default). The result's baseDir is empty, so relative paths in a
// settings file read over it are still taken from that file's folder or the data directory.
gw::Settings GameSettings();
