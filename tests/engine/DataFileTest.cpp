/*
 * Runs the file helpers on real files in temporary directories and checks contents, permission
 * bits and error texts. Reading must tell failures apart by status and message. Writing, appending
 * and cleaning up must leave links and the files behind them alone, and the data directory must
 * belong to the player and be closed to writes by others. Several tests plant a link to a "victim"
 * file and read the victim back afterwards, which shows whether anything went through the link.
 * Tests that depend on the user they run as skip themselves where they cannot work.
 */
#include "engine/core/DataFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "TempDir.h"
#include "engine/platform/DataDir.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

// lstat looks at the name itself, so a link would report its own mode and not its target's. The
// mask drops the file type but keeps the sticky bit, without which 01777 could not be told from
// 0777.
unsigned Mode(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// ---- Reading -------------------------------------------------------------------------------

TEST(ReadWholeFile, TellsEveryKindOfFailureApartAndNeverThrows) {
    const test::TempDir dir;
    test::WriteFile(dir.path() / "good", "{\"a\": 1}");
    fs::create_directories(dir.path() / "folder" / "inside");
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
    test::WriteFile(dir.path() / "big", std::string(100, 'x'));
    test::WriteFile(dir.path() / "plain", "x");
    struct Case {
        const char* name;
        fs::path file;
        FileText::Status status;
        const char* problem;
        // Cases that name no limit use the normal one. The "too large" case gives 99 for a file of
        // 100 bytes, so it is over by exactly one.
        std::size_t limit = kMaxDataFileBytes;
    };
    const Case cases[] = {
        {"a file", dir.path() / "good", FileText::Status::Ok, ""},
        {"missing", dir.path() / "none", FileText::Status::Missing, "no such file"},
        {"a directory", dir.path() / "folder", FileText::Status::NotAFile, "is a directory"},
        // Opened without blocking, then refused: a pipe would hang the start.
        {"a pipe", dir.path() / "pipe", FileText::Status::NotAFile, "is not a regular file"},
        {"a path through a file", dir.path() / "plain" / "x", FileText::Status::NotAFile,
         "a part of its path is not a directory"},
        {"too large", dir.path() / "big", FileText::Status::TooLarge, "is larger than 99 bytes",
         99},
        // Opens, and fails on the read itself (as a disk error would).
        {"a read error", "/proc/self/mem", FileText::Status::Unreadable, "Input/output error"},
    };
    for (const Case& c : cases) {
        const FileText read = ReadWholeFile(c.file, c.limit);
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_EQ(read.problem, c.problem) << c.name;
        // A failed read hands back no partial text, so half a file cannot be taken for a whole
        // one.
        if (!read.ok()) {
            EXPECT_TRUE(read.text.empty()) << c.name;
        }
    }
    EXPECT_EQ(ReadWholeFile(dir.path() / "good").text, "{\"a\": 1}");
}

TEST(ReadWholeFile, AFileWithoutReadPermissionIsUnreadable) {
    // The superuser reads every file whatever its mode: then the permission has no effect to
    // show, and the read error case above stands for it.
    if (::geteuid() == 0) GTEST_SKIP() << "running as root";
    const test::TempDir dir;
    test::WriteFile(dir.path() / "locked", "x");
    // Mode 0 stops the file from being opened but not from being deleted later, since removal
    // needs write permission on the directory and not on the file.
    fs::permissions(dir.path() / "locked", fs::perms::none);
    const FileText read = ReadWholeFile(dir.path() / "locked");
    EXPECT_EQ(read.status, FileText::Status::Unreadable);
    EXPECT_EQ(read.problem, "Permission denied");
}

// ---- Writing -------------------------------------------------------------------------------

TEST(ReplaceFile, NeverWritesThroughALinkAndLeavesTheOwnersFile) {
    const test::TempDir dir;
    const fs::path victim = dir.path() / "victim";
    test::WriteFile(victim, "not the game's");
    const fs::path target = dir.path() / "prefs.json";
    // Links at the old fixed temporary name and at the next unique one.
    fs::create_symlink(victim, target.string() + ".tmp");
    const fs::path next = UniqueTempPath(target);
    // The unique names end in a dash and a counter. This call used up number n, so the link goes
    // to n + 1, the name ReplaceFile would try next: after prefs.json.tmp-12-0 that is
    // prefs.json.tmp-12-1.
    const std::string nextName = next.filename().string();
    const auto dash = nextName.rfind('-');
    const int n = std::stoi(nextName.substr(dash + 1));
    fs::create_symlink(victim, dir.path() / (nextName.substr(0, dash + 1) + std::to_string(n + 1)));

    // The write still has to succeed: a temporary name that is taken must not make it fail, nor
    // may the data end up behind the link.
    ASSERT_EQ(ReplaceFile(target, "new contents"), "");
    EXPECT_EQ(test::ReadFile(victim), "not the game's");
    EXPECT_EQ(test::ReadFile(target), "new contents");
    EXPECT_EQ(Mode(target), 0600u);
    EXPECT_TRUE(fs::is_symlink(target.string() + ".tmp"));
}

TEST(ReplaceFile, CreateExclusiveRefusesAnyExistingName) {
    const test::TempDir dir;
    const fs::path victim = dir.path() / "victim";
    test::WriteFile(victim, "kept");
    fs::create_symlink(victim, dir.path() / "link");
    // A dangling link is the subtle case. An exists check that follows links reports nothing
    // there, and an open that creates without O_EXCL would make the file "nowhere", which the last
    // check rules out.
    fs::create_symlink(dir.path() / "nowhere", dir.path() / "dangling");
    for (const char* name : {"victim", "link", "dangling"}) {
        std::string error;
        EXPECT_EQ(CreateExclusive(dir.path() / name, error), -1) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    EXPECT_EQ(test::ReadFile(victim), "kept");
    EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
}

TEST(OpenForAppend, RefusesALinkAndKeepsTheFileTheOwners) {
    const test::TempDir dir;
    const fs::path victim = dir.path() / "victim";
    test::WriteFile(victim, "kept");
    fs::create_symlink(victim, dir.path() / "gloamwick.log");
    std::string error;
    EXPECT_EQ(OpenForAppend(dir.path() / "gloamwick.log", error), -1);
    EXPECT_EQ(error, "is a link, which is not followed");
    EXPECT_EQ(test::ReadFile(victim), "kept");

    // A new file is 0600, an older one left readable by everyone is brought to 0600, and
    // neither descriptor reaches a launched process.
    test::WriteFile(dir.path() / "old.log", "line\n");
    fs::permissions(dir.path() / "old.log", fs::perms(0644));
    for (const char* name : {"new.log", "old.log"}) {
        const int fd = OpenForAppend(dir.path() / name, error);
        ASSERT_GE(fd, 0) << name << ": " << error;
        EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << name;
        EXPECT_EQ(::write(fd, "more\n", 5), 5);
        ::close(fd);
        EXPECT_EQ(Mode(dir.path() / name), 0600u) << name;
    }
    // The old line is still in front, so opening did not truncate the file.
    EXPECT_EQ(test::ReadFile(dir.path() / "old.log"), "line\nmore\n");
}

TEST(SetAside, NeverReplacesAnEarlierSetAsideFile) {
    const test::TempDir dir;
    const fs::path file = dir.path() / "native_prefs.json";
    std::set<fs::path> names;
    for (const std::string text : {"first {", "second [", "third"}) {
        test::WriteFile(file, text);
        // Starting from 0644 makes sure that the 0600 expected below comes from SetAside and not
        // from how the file was created.
        fs::permissions(file, fs::perms(0644));
        std::string error;
        const fs::path aside = SetAside(file, "damaged", error);
        ASSERT_FALSE(aside.empty()) << error;
        // insert reports false for a name already in the set, so a second round that reused the
        // first name would fail here.
        EXPECT_TRUE(names.insert(aside).second) << aside;
        EXPECT_EQ(test::ReadFile(aside), text);
        EXPECT_EQ(Mode(aside), 0600u);
        EXPECT_TRUE(aside.filename().string().starts_with("native_prefs.json.damaged-"));
    }
    // The file is moved and not copied: the original name has to be free again for a new file.
    EXPECT_FALSE(fs::exists(file));
}

TEST(RemoveStaleTemps, RemovesLeftoversButNotLinks) {
    const test::TempDir dir;
    const fs::path target = dir.path() / "prefs.json";
    const fs::path victim = dir.path() / "victim";
    test::WriteFile(victim, "kept");
    test::WriteFile(target.string() + ".tmp", "old build's");
    test::WriteFile(target.string() + ".tmp-12-0", "killed mid-flush");
    fs::create_symlink(victim, target.string() + ".tmp-13-0");
    test::WriteFile(target.string() + ".tmpfile", "not a temporary file of the store");
    // Two leftovers must go, the fixed name and the numbered one. The link stays although its name
    // has the numbered form, and ".tmpfile" stays because it merely begins with the same letters,
    // so matching on the prefix ".tmp" alone would delete too much.
    RemoveStaleTemps(target);
    EXPECT_FALSE(fs::exists(target.string() + ".tmp"));
    EXPECT_FALSE(fs::exists(target.string() + ".tmp-12-0"));
    EXPECT_TRUE(fs::is_symlink(target.string() + ".tmp-13-0"));
    EXPECT_TRUE(fs::exists(target.string() + ".tmpfile"));
    EXPECT_EQ(test::ReadFile(victim), "kept");
}

TEST(EscapeForLog, NoValueCanStartALineOfItsOwn) {
    // Quotes and letters outside ASCII pass through unchanged; it is control characters that get
    // replaced.
    EXPECT_EQ(EscapeForLog("plain \"text\" é"), "plain \"text\" é");
    EXPECT_EQ(EscapeForLog("a\nT00:00 [error] forged"), "a\\nT00:00 [error] forged");
    // The length has to be given: the third of the five bytes is NUL, where a string made from the
    // literal alone would end. Carriage return and tab get their short escapes, the others \x and
    // two hex digits.
    EXPECT_EQ(EscapeForLog(std::string("\r\t\0\x1b\x7f", 5)), "\\r\\t\\x00\\x1b\\x7f");
}

// ---- The data directory --------------------------------------------------------------------

TEST(CheckDataDir, TheDirectoryIsThePlayersAlone) {
    const test::TempDir root;
    // Created 0700.
    EXPECT_EQ(CheckDataDir(root.path() / "a" / "gloamwick"), "");
    // The parent "a" did not exist either, so missing directories on the way are created too.
    EXPECT_EQ(Mode(root.path() / "a" / "gloamwick"), 0700u);
    // An older build's 0755 is brought to 0700.
    fs::create_directories(root.path() / "old");
    fs::permissions(root.path() / "old", fs::perms(0755));
    EXPECT_EQ(CheckDataDir(root.path() / "old"), "");
    EXPECT_EQ(Mode(root.path() / "old"), 0700u);
    // Others can write there: refused, and left as it is.
    for (const unsigned mode : {0777u, 0770u, 01777u}) {
        // From the second round on the directory is already there and this does nothing. The mode
        // is then set with chmod, because the umask could clear bits of a mode given at creation.
        fs::create_directories(root.path() / "shared");
        ::chmod((root.path() / "shared").c_str(), mode);
        // Write permission for the group alone (0770) is enough to be refused, and the sticky bit
        // in 01777 does not make up for write permission for everyone.
        EXPECT_NE(CheckDataDir(root.path() / "shared").find("can be written by other users"),
                  std::string::npos)
            << std::oct << mode;
        // Unlike 0755, where others could only read, these modes are not tightened.
        EXPECT_EQ(Mode(root.path() / "shared"), mode);
    }
    // Something else at the name.
    test::WriteFile(root.path() / "file", "x");
    EXPECT_EQ(CheckDataDir(root.path() / "file"), "cannot be created");
}

TEST(CheckDataDir, ADirectoryOfAnotherUserIsRefused) {
    const test::TempDir root;
    const fs::path dir = root.path() / "theirs";
    fs::create_directories(dir);
    ::chmod(dir.c_str(), 0700);
    // Only the superuser can give a directory away.
    const uid_t other = ::geteuid() == 65534 ? 65533 : 65534;
    // The new owner must differ from the user running the test, or the directory would count as
    // the player's own; hence 65533 when that user is 65534.
    if (::chown(dir.c_str(), other, other) != 0) GTEST_SKIP() << "cannot change the owner";
    // The mode is already 0700, so the owner is the only ground for refusal.
    EXPECT_EQ(CheckDataDir(dir), "belongs to another user (uid " + std::to_string(other) + ")");
}

}  // namespace
}  // namespace gw
