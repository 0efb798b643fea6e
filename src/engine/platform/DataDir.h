#pragma once
// Where the game keeps what outlives a run: the key store, the log file, analytics.

#include <filesystem>
#include <string>
#include <string_view>

namespace gw {

// `<xdgDataHome>/gloamwick` when `xdgDataHome` is an absolute path (the XDG rules ignore a
// relative one), else `<home>/.local/share/gloamwick`, else `gloamwick-data` in the working
// directory. Empty arguments count as unset. Pure, so it can be tested without the environment.
std::filesystem::path ResolveDataDir(std::string_view xdgDataHome, std::string_view home);

// The data directory for this user, from `$XDG_DATA_HOME` and `$HOME` (or the password database
// when `$HOME` is unset). A `--data-dir` given on the command line takes precedence over this.
std::filesystem::path DefaultDataDir();

// This user's home directory: `$HOME`, else the password database's; empty when neither says.
std::string HomeDirectory();

// Creates `dir` and its parents if needed, `dir` itself readable by its owner only (0700).
// Returns false (and logs a warning) when it cannot.
bool EnsureDataDir(const std::filesystem::path& dir);

// Creates `dir` when missing and checks that it is the player's own: a directory (a link to one
// is fine) owned by this user that no one else can write to, since anyone who can write there
// could plant links where the game writes. A directory of this user's that others can only read
// (as older builds made it) is brought to 0700. Returns what is wrong, or an empty text when the
// directory can be used.
std::string CheckDataDir(const std::filesystem::path& dir);

}  // namespace gw
