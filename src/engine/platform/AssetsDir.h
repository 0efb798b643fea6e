#pragma once
// Where the game's read-only files (languages, the baked walkable mesh, fonts, sounds, the
// game's configuration) are found at run time. Nothing is compiled in: an installed game keeps
// them in `assets` next to its executable, a build tree finds the source tree's.

#include <filesystem>
#include <string_view>

namespace gw {

// The assets folder, first of: the folder the front end set (`--assets DIR`, SetAssetsDir),
// `$GLOAMWICK_ASSETS`, an `assets` folder next to the executable, the first `assets` folder in
// a folder above the executable's (a build tree inside the source tree), `assets` in the
// working directory. Worked out once, at the first call after the last SetAssetsDir.
std::filesystem::path AssetsDir();

// Takes `dir` as the assets folder from now on; an empty path goes back to looking for it.
void SetAssetsDir(std::filesystem::path dir);

// The lookup itself, pure so it can be tested without the environment: `chosen` (an option),
// else `fromEnvironment`, else `assets` next to or above `executableDir`, else `assets`.
// Empty arguments count as unset.
std::filesystem::path ResolveAssetsDir(const std::filesystem::path& chosen,
                                       std::string_view fromEnvironment,
                                       const std::filesystem::path& executableDir);

// The folder of the running executable; empty when the system cannot say.
std::filesystem::path ExecutableDir();

}  // namespace gw
