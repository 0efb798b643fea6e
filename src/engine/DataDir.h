#pragma once
// Where the game keeps what outlives a run: the key store, the log file, analytics.

#include <filesystem>
#include <string_view>

namespace gw {

// `<xdgDataHome>/gloamwick` when `xdgDataHome` is an absolute path (the XDG rules ignore a
// relative one), else `<home>/.local/share/gloamwick`, else `gloamwick-data` in the working
// directory. Empty arguments count as unset. Pure, so it can be tested without the environment.
std::filesystem::path ResolveDataDir(std::string_view xdgDataHome, std::string_view home);

// The data directory for this user, from `$XDG_DATA_HOME` and `$HOME` (or the password database
// when `$HOME` is unset). A `--data-dir` given on the command line takes precedence over this.
std::filesystem::path DefaultDataDir();

// Creates `dir` and its parents if needed. Returns false (and logs a warning) when it cannot.
bool EnsureDataDir(const std::filesystem::path& dir);

}  // namespace gw
