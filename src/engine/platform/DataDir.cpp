/*
 * Finds the player's data directory and makes sure it exists and is private. DefaultDataDir feeds
 * the environment to ResolveDataDir, which only builds a path. CheckDataDir first has
 * EnsureDataDir create the directory, then inspects owner and mode; an empty result means usable,
 * other text is the reason it was refused.
 */
#include "engine/platform/DataDir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

namespace gw {

namespace {

constexpr std::string_view kAppDir = "gloamwick";

std::string_view EnvOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string_view(v) : std::string_view();
}

std::string HomeFromPasswordDatabase() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit, so a fixed size stands in.
    if (size <= 0) size = 16384;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    passwd pw{};
    passwd* result = nullptr;
    // A user without an entry yields 0 with a null result, hence both tests.
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &result) != 0 || !result ||
        !result->pw_dir)
        return {};
    // pw_dir points into the local buffer, so it must be copied into the returned string.
    return result->pw_dir;
}

}  // namespace

std::filesystem::path ResolveDataDir(std::string_view xdgDataHome, std::string_view home) {
    // A relative value counts as unset: "data" falls through to the home directory.
    if (!xdgDataHome.empty() && xdgDataHome.front() == '/')
        return std::filesystem::path(xdgDataHome) / kAppDir;
    if (!home.empty()) return std::filesystem::path(home) / ".local" / "share" / kAppDir;
    return std::filesystem::path("gloamwick-data");
}

std::string HomeDirectory() {
    std::string home(EnvOrEmpty("HOME"));
    if (home.empty()) home = HomeFromPasswordDatabase();
    return home;
}

std::filesystem::path DefaultDataDir() {
    return ResolveDataDir(EnvOrEmpty("XDG_DATA_HOME"), HomeDirectory());
}

bool EnsureDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    // The parents as any program makes them; the directory itself the player's alone.
    if (dir.has_parent_path() && dir.parent_path() != dir)
        std::filesystem::create_directories(dir.parent_path(), ec);
    // EEXIST is not yet a failure, since another process may have made the directory after the
    // test above; the next check tells a directory from a file. Errors in making the parents
    // surface here too.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        Log::Warning("Cannot create the data directory {}: {}", dir.string(), ErrnoText(errno));
        return false;
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        Log::Warning("Cannot create the data directory {}: something else has its name",
                     dir.string());
        return false;
    }
    return true;
}

std::string CheckDataDir(const std::filesystem::path& dir) {
    if (!EnsureDataDir(dir)) return "cannot be created";
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return ErrnoText(errno);
    if (!S_ISDIR(st.st_mode)) return "is not a directory";
    if (st.st_uid != ::geteuid()) return fmt::format("belongs to another user (uid {})", st.st_uid);
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return fmt::format("can be written by other users (mode {:04o})", st.st_mode & 07777);
    // Reached only for our own directory without group or other write: 0755 is tightened to 0700,
    // while 0775 was refused above. A failed chmod is logged, yet the directory is still accepted.
    if ((st.st_mode & 07777) != 0700 && ::chmod(dir.c_str(), 0700) != 0)
        Log::Warning("Cannot make the data directory {} private: {}", dir.string(),
                     ErrnoText(errno));
    return {};
}

}  // namespace gw
