/*
 * Reads whole files and replaces them through a temporary file, handing system-call failures back
 * as a status or a short text. A replacement runs in a fixed order: unique name, exclusive
 * creation, write and sync, close, rename, directory sync. Until the rename the target keeps its
 * old contents. SetAside moves a file out of the way under a stamped name, and RemoveStaleTemps
 * matches the names that UniqueTempPath makes. Callers that branch on errno rely on the helper
 * just called having left it set.
 */
#include "engine/core/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <new>
#include <system_error>

namespace gw {

UniqueFd::~UniqueFd() {
    // Negative after Release or Close, so a number that may since belong to another open file is
    // not closed here.
    if (fd_ >= 0) ::close(fd_);
}

int UniqueFd::Close() {
    const int r = fd_ >= 0 ? ::close(fd_) : 0;
    // Forgotten even when close fails, so the destructor does not try again. With nothing held,
    // Close returns 0.
    fd_ = -1;
    return r;
}

namespace fs = std::filesystem;

namespace {

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    // Eight digits, T, six digits and Z: 16 characters for a four-digit year, and no colon or
    // slash to trouble a file name.
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Renames without replacing anything at `to`: EEXIST when the name is taken.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These two say that the kernel or file system lacks the flag. Any other error, EEXIST
    // included, is the real answer and goes to the caller in errno.
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    // A file system without the flag: the check and the rename are two steps there.
    struct stat st {};
    // lstat rather than stat, so a link that points nowhere still counts as a taken name.
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

}  // namespace

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

FileText ReadWholeFile(const fs::path& file, std::size_t maxBytes) {
    FileText out;
    // Non-blocking so that a pipe planted at the name cannot hang the start; it is refused below.
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        // Kept at once, since later library calls may change errno.
        const int err = errno;
        if (err == ENOENT) {
            out.status = FileText::Status::Missing;
            out.problem = "no such file";
        } else if (err == ENOTDIR) {
            out.status = FileText::Status::NotAFile;
            out.problem = "a part of its path is not a directory";
        } else {
            out.status = FileText::Status::Unreadable;
            out.problem = ErrnoText(err);
        }
        return out;
    }
    struct stat st {};
    // Asked of the open descriptor, not the path, so the checks below describe the very file that
    // is read.
    if (::fstat(fd.get(), &st) != 0) {
        out.status = FileText::Status::Unreadable;
        out.problem = ErrnoText(errno);
        return out;
    }
    if (S_ISDIR(st.st_mode)) {
        out.status = FileText::Status::NotAFile;
        out.problem = "is a directory";
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.status = FileText::Status::NotAFile;
        out.problem = "is not a regular file";
        return out;
    }
    // The sign is tested first because a negative size would turn huge in the cast. A file of
    // exactly maxBytes passes.
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        out.status = FileText::Status::TooLarge;
        out.problem = fmt::format("is larger than {} bytes", maxBytes);
        return out;
    }
    try {
        // The size is only a hint for the allocation; the loop reads to the real end even if the
        // file grew or shrank since fstat.
        out.text.reserve(static_cast<std::size_t>(st.st_size));
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd.get(), buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR) continue;
                out.status = FileText::Status::Unreadable;
                out.problem = ErrnoText(errno);
                // Cleared so that a failed read does not hand out half a file.
                out.text.clear();
                return out;
            }
            if (n == 0) break;
            // A file that grows while read past the limit is refused like a large one.
            if (out.text.size() + static_cast<std::size_t>(n) > maxBytes) {
                out.status = FileText::Status::TooLarge;
                out.problem = fmt::format("is larger than {} bytes", maxBytes);
                out.text.clear();
                return out;
            }
            out.text.append(buf, static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        // Reached when the reserve or a later append runs out of memory.
        out.status = FileText::Status::TooLarge;
        out.problem = "is too large to hold in memory";
        out.text.clear();
        return out;
    }
    out.status = FileText::Status::Ok;
    return out;
}

fs::path UniqueTempPath(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    // Stays in the target's directory, since a rename cannot cross file systems. The pid separates
    // processes and the counter separates calls: for "prefs" in process 41 the names run
    // "prefs.tmp-41-0", "prefs.tmp-41-1".
    return fs::path(fmt::format("{}.tmp-{}-{}", target.string(), static_cast<long>(::getpid()),
                                counter.fetch_add(1)));
}

int CreateExclusive(const fs::path& file, std::string& error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) error = ErrnoText(errno);
    return fd;
}

std::string WriteAllAndSync(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t n = ::write(fd, contents.data(), contents.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return "cannot write: " + ErrnoText(errno);
        }
        // A write may take only part: if 4 of 10 bytes went out, the next round offers the
        // remaining 6.
        contents.remove_prefix(static_cast<std::size_t>(n));
    }
    // Must come before the rename, or a crash could leave the target's name on contents that did
    // not reach the disk.
    if (::fsync(fd) != 0) return "cannot sync: " + ErrnoText(errno);
    return {};
}

std::string CommitReplacement(const fs::path& temp, const fs::path& target) {
    if (::rename(temp.c_str(), target.c_str()) != 0) return "cannot replace: " + ErrnoText(errno);
    // The rename is durable only once the directory entry is on disk.
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    UniqueFd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.get() < 0) return "cannot open the directory to sync it: " + ErrnoText(errno);
    // Some file systems cannot sync a directory at all; the rename itself has happened.
    if (::fsync(d.get()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return "cannot sync the directory: " + ErrnoText(errno);
    return {};
}

std::string ReplaceFile(const fs::path& target, std::string_view contents) {
    std::string error;
    fs::path temp;
    int raw = -1;
    // A name taken in between (another process of the game) is simply passed over.
    for (int attempt = 0; attempt < 16 && raw < 0; ++attempt) {
        temp = UniqueTempPath(target);
        error.clear();
        raw = CreateExclusive(temp, error);
        // Only a taken name is worth another try; a full disk or missing permission would fail the
        // same way 16 times.
        if (raw < 0 && errno != EEXIST) break;
    }
    if (raw < 0) return fmt::format("cannot create {}: {}", temp.string(), error);
    UniqueFd fd(raw);
    error = WriteAllAndSync(fd.get(), contents);
    // Release comes first so that fd's destructor does not close the number again. After a failed
    // write this is skipped and the destructor does the closing.
    if (error.empty() && ::close(fd.Release()) != 0) error = "cannot close: " + ErrnoText(errno);
    if (error.empty()) error = CommitReplacement(temp, target);
    // A failed directory sync also lands here, though the rename is done by then: the target has
    // the new contents and the unlink finds nothing to remove.
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return fmt::format("{} ({})", error, temp.string());
    }
    return {};
}

int OpenForAppend(const fs::path& file, std::string& error) {
    UniqueFd fd(::open(file.c_str(),
                       O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600));
    if (fd.get() < 0) {
        // With O_NOFOLLOW, open reports ELOOP when the last part of the path is a link.
        error = errno == ELOOP ? "is a link, which is not followed" : ErrnoText(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        error = ErrnoText(errno);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "is not a regular file";
        return -1;
    }
    // A file an older build made readable by everyone holds the same kind of lines.
    if (st.st_uid == ::geteuid() && (st.st_mode & 07777) != 0600) ::fchmod(fd.get(), 0600);
    // Given up by the guard, which would otherwise close it on return.
    return fd.Release();
}

void KeepPrivate(const fs::path& file) {
    struct stat st {};
    // chmod follows links, so lstat has to rule one out first. The mask takes in the setuid,
    // setgid and sticky bits: 04600 is also brought to 0600.
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 07777) != 0600)
        ::chmod(file.c_str(), 0600);
}

fs::path SetAside(const fs::path& file, std::string_view tag, std::string& error) {
    const std::string base = fmt::format("{}.{}-{}", file.string(), tag, UtcStamp());
    fs::path aside = base;
    // n is the suffix of the next name, not of the one being tried: the bare name goes first, then
    // "-2", and the last one tried is "-999".
    for (int n = 2; n <= 1000; ++n) {
        if (RenameNoReplace(file, aside) == 0) {
            // Set-aside files hold what the original held: the owner's alone, too.
            KeepPrivate(aside);
            return aside;
        }
        // ENOTEMPTY means a directory holds the name, which counts as taken too.
        if (errno != EEXIST && errno != ENOTEMPTY) {
            error = ErrnoText(errno);
            return {};
        }
        aside = fmt::format("{}-{}", base, n);
    }
    error = "every set-aside name is taken";
    return {};
}

void RemoveStaleTemps(const fs::path& target) {
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // For "prefs" this takes "prefs.tmp" and "prefs.tmp-41-0" but leaves "prefs.tmpl", because a
    // dash must follow.
    const std::string name = target.filename().string() + ".tmp";
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry != name && !entry.starts_with(name + "-")) continue;
        // Separate from ec, so one file that cannot be removed does not end the walk.
        std::error_code sec;
        if (it->symlink_status(sec).type() == fs::file_type::regular) fs::remove(it->path(), sec);
    }
}

std::string EscapeForLog(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters. As unsigned they go through unchanged, which keeps UTF-8 whole, while byte
        // 27 becomes \x1b.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (u < 0x20 || u == 0x7f)
            out += fmt::format("\\x{:02x}", u);
        else
            out += c;
    }
    return out;
}

}  // namespace gw
