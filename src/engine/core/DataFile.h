#pragma once
// Reading and writing the files a player's machine holds (the key store, native preferences,
// settings, the remote configuration, language tables, the baked walkable mesh, playtest
// scripts), in one way for all of them:
//
// - `ReadWholeFile` never throws and tells a missing file, a directory (or other thing that is not
//   a regular file), an unreadable one and one too large apart, each with a short text for the
//   log line. The file is opened once and read through that descriptor, so a file that vanishes
//   or is replaced while read is either read whole or reported, never half of one and half of
//   another.
// - `ReplaceFile` writes a fresh temporary file beside the target, created exclusively under a
//   unique name and never through a link, syncs it and renames it over the target: a planted
//   link or a leftover file is never written through, and the target is either the old file or
//   the new one.
// - `OpenForAppend` opens a log-like file without following a link at its name.
// - `SetAside` renames a damaged file to a name no earlier set-aside file holds.
//
// Every descriptor is opened close-on-exec, so a launched process (the desktop's URL opener)
// inherits none of them, and every file created is readable and writable by its owner only.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace gw {

// Owns a POSIX descriptor and closes it on every path out of a scope.
class UniqueFd {
  public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd();
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int get() const { return fd_; }
    // Hands the descriptor over; nothing is closed here any more.
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now and reports close's result: a deferred write error can surface only here.
    int Close();

  private:
    int fd_;
};

struct FileText {
    enum class Status { Ok, Missing, NotAFile, Unreadable, TooLarge };
    Status status = Status::Missing;
    std::string text;
    // What was wrong, for a log line: "no such file", "is a directory", "Permission denied"...
    std::string problem;

    bool ok() const { return status == Status::Ok; }
    bool missing() const { return status == Status::Missing; }
};

// Files larger than this are refused unread (no file of the game's comes near it).
inline constexpr std::size_t kMaxDataFileBytes = std::size_t{256} << 20;

FileText ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxDataFileBytes);

// A name beside `target` that no file has yet: "<target>.tmp-<pid>-<n>". Used by `ReplaceFile`
// and by the key store's flush.
std::filesystem::path UniqueTempPath(const std::filesystem::path& target);

// Creates `file` exclusively (never through a link, never an existing file), close-on-exec,
// mode 0600. Returns the descriptor, or -1 with `error` set.
int CreateExclusive(const std::filesystem::path& file, std::string& error);

// Writes all of `contents` to `fd` and syncs it. Returns an empty text, or what went wrong.
std::string WriteAllAndSync(int fd, std::string_view contents);

// Renames `temp` over `target` and syncs their directory. Returns an empty text, or what went
// wrong (the temporary file is then still there).
std::string CommitReplacement(const std::filesystem::path& temp,
                              const std::filesystem::path& target);

// The whole replacement: a unique temporary file, its contents, the rename. On failure the
// temporary file is removed and the text says what went wrong; empty on success.
std::string ReplaceFile(const std::filesystem::path& target, std::string_view contents);

// Opens `file` for appending, creating it with mode 0600 (and bringing an older file of this
// user's to 0600), close-on-exec, and refusing a link at its name. Returns the descriptor, or -1
// with `error` set.
int OpenForAppend(const std::filesystem::path& file, std::string& error);

// Renames `file` to "<file>.<tag>-<UTC time>", or with "-2", "-3"... when that name is taken,
// never replacing an existing file. Returns the new name, or an empty path with `error` set.
std::filesystem::path SetAside(const std::filesystem::path& file, std::string_view tag,
                               std::string& error);

// Brings `file` to mode 0600 when it is a regular file of this user's with any other mode (a
// file an older build wrote readable by everyone).
void KeepPrivate(const std::filesystem::path& file);

// Removes the temporary files a process that died mid-write left beside `target`
// ("<target>.tmp" and "<target>.tmp-*", regular files only: a link there is not the game's).
void RemoveStaleTemps(const std::filesystem::path& target);

// `text` made safe for one log line: control characters (a newline that would start a forged
// line) written as \n, \r, \t or \xNN.
std::string EscapeForLog(std::string_view text);

// The text of an errno value.
std::string ErrnoText(int err);

}  // namespace gw
