/*
 * Chooses and creates the per-user data directory. DefaultDataDir reads the environment, falls
 * back to the password database for the home, and hands both values to ResolveDataDir, which only
 * builds a path.
 */
#include "engine/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/Log.h"

namespace gw {

namespace {

constexpr std::string_view kAppDir = "gloamwick";

std::string_view EnvOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string_view(v) : std::string_view();
}

std::string HomeFromPasswordDatabase() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it has no fixed limit to report, so a size is chosen here.
    if (size <= 0) size = 16384;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    passwd pw{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &result) != 0 || !result ||
        !result->pw_dir)
        return {};
    // pw_dir points into `buffer`; returning a string copies it before the buffer is freed.
    return result->pw_dir;
}

}  // namespace

std::filesystem::path ResolveDataDir(std::string_view xdgDataHome, std::string_view home) {
    if (!xdgDataHome.empty() && xdgDataHome.front() == '/')
        return std::filesystem::path(xdgDataHome) / kAppDir;
    if (!home.empty()) return std::filesystem::path(home) / ".local" / "share" / kAppDir;
    return std::filesystem::path("gloamwick-data");
}

std::filesystem::path DefaultDataDir() {
    std::string home(EnvOrEmpty("HOME"));
    if (home.empty()) home = HomeFromPasswordDatabase();
    return ResolveDataDir(EnvOrEmpty("XDG_DATA_HOME"), home);
}

bool EnsureDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Tests the error code, since create_directories also returns false for a directory that
    // already exists.
    if (ec) {
        Log::Warning("Cannot create the data directory {}: {}", dir.string(), ec.message());
        return false;
    }
    return true;
}

}  // namespace gw
