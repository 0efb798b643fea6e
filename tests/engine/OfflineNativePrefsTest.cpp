/*
 * Checks how OfflineNativePrefs treats its JSON file when it is damaged, replaced by a directory
 * or shadowed by a symbolic link. Loading happens in the constructor: what can't be used is moved
 * to a new name, one log line is written and the object starts empty. Setters write to disk at
 * once, so the tests reread the file with a second object.
 */
#include "engine/services/offline/OfflineNativePrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "TempDir.h"
#include "engine/core/Log.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

// Returns a set because directory iteration has no fixed order. Equal contents would merge, so
// callers give each damaged file different text.
std::set<std::string> SetAsideContents(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("native_prefs.json.damaged-"))
            out.insert(fs::is_directory(e.path()) ? "<directory>" : test::ReadFile(e.path()));
    return out;
}

TEST(OfflineNativePrefs, EachDamagedFileIsKeptUnderItsOwnName) {
    const test::TempDir dir;
    const fs::path file = dir.path() / "native_prefs.json";
    // The first text is cut off before its closing brace. The second is valid JSON but has an
    // array where an object is needed.
    for (const std::string damaged : {"{\"IABTCF_gdprApplies\": 1", "[\"not an object\"]"}) {
        test::WriteFile(file, damaged);
        LogCapture log;
        const OfflineNativePrefs prefs(file);
        EXPECT_EQ(prefs.GetInt("IABTCF_gdprApplies", -1), -1);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(file.string()), std::string::npos) << log.Lines()[0];
    }
    // Both texts are still there, so setting aside the second file did not overwrite the first.
    EXPECT_EQ(SetAsideContents(dir.path()),
              (std::set<std::string>{"{\"IABTCF_gdprApplies\": 1", "[\"not an object\"]"}));
}

TEST(OfflineNativePrefs, ADirectoryAtTheNameIsReportedAndSetAside) {
    const test::TempDir dir;
    const fs::path file = dir.path() / "native_prefs.json";
    fs::create_directories(file / "inside");
    LogCapture log;
    OfflineNativePrefs prefs(file);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("is a directory"), std::string::npos) << log.Lines()[0];
    // The preferences work, and are saved, in its place.
    prefs.SetString("IABTCF_PurposeConsents", "1111");
    EXPECT_EQ(OfflineNativePrefs(file).GetString("IABTCF_PurposeConsents", ""), "1111");
    EXPECT_EQ(SetAsideContents(dir.path()), std::set<std::string>{"<directory>"});
}

// The file holds the consent answers: the player's alone, and never written through a link.
TEST(OfflineNativePrefs, SavesArePrivateAndNeverFollowALink) {
    const test::TempDir dir;
    const fs::path file = dir.path() / "native_prefs.json";
    const fs::path victim = dir.path() / "victim";
    test::WriteFile(victim, "someone else's");
    // The link occupies the obvious temporary name. A save that simply opened that name for
    // writing would overwrite the victim's contents.
    fs::create_symlink(victim, file.string() + ".tmp");
    OfflineNativePrefs prefs(file);
    prefs.SetInt("IABTCF_gdprApplies", 1);
    // The line break has to be escaped in the JSON and restored on reading.
    prefs.SetString("IABTCF_TCString", "CP\nxyz");
    EXPECT_EQ(test::ReadFile(victim), "someone else's");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0600));
    const OfflineNativePrefs reread(file);
    EXPECT_EQ(reread.GetInt("IABTCF_gdprApplies", 0), 1);
    EXPECT_EQ(reread.GetString("IABTCF_TCString", ""), "CP\nxyz");
    // A finished save must leave none of its temporary files in the directory.
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_FALSE(e.path().filename().string().starts_with("native_prefs.json.tmp-"))
            << e.path();
}

}  // namespace
}  // namespace gw
