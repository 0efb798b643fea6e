/*
 * Settles on one assets folder for the process and remembers it behind a mutex. AssetsDir gathers
 * the inputs and hands them to ResolveAssetsDir, then caches the answer; SetAssetsDir stores a
 * choice and drops that cache, so the next call looks again.
 */
#include "engine/platform/AssetsDir.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

namespace gw {

namespace {

struct AssetsChoice {
    std::mutex mutex;
    std::filesystem::path chosen;
    std::optional<std::filesystem::path> resolved;
};

AssetsChoice& Choice() {
    static AssetsChoice choice;
    return choice;
}

bool IsDirectory(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

}  // namespace

std::filesystem::path ResolveAssetsDir(const std::filesystem::path& chosen,
                                       std::string_view fromEnvironment,
                                       const std::filesystem::path& executableDir) {
    // An explicit folder is returned without checking that it exists; only the search below
    // touches the disk.
    if (!chosen.empty()) return chosen;
    if (!fromEnvironment.empty()) return std::filesystem::path(fromEnvironment);
    if (!executableDir.empty()) {
        for (std::filesystem::path dir = executableDir;; dir = dir.parent_path()) {
            if (IsDirectory(dir / "assets")) return dir / "assets";
            // The root is its own parent, so the walk must end here. From /opt/game/bin it tries
            // the folders /opt/game/bin, /opt/game, /opt and lastly /.
            if (!dir.has_relative_path()) break;
        }
    }
    return "assets";
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path();
}

std::filesystem::path AssetsDir() {
    AssetsChoice& c = Choice();
    const std::lock_guard lock(c.mutex);
    if (!c.resolved) {
        const char* env = std::getenv("GLOAMWICK_ASSETS");
        c.resolved = ResolveAssetsDir(c.chosen, env ? env : "", ExecutableDir());
    }
    // Returned by value, copied while the lock is still held.
    return *c.resolved;
}

void SetAssetsDir(std::filesystem::path dir) {
    AssetsChoice& c = Choice();
    const std::lock_guard lock(c.mutex);
    c.chosen = std::move(dir);
    c.resolved.reset();
}

}  // namespace gw
