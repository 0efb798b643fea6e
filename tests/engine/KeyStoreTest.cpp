/*
 * Checks the key-value stores behind the KeyStore interface: a typed suite runs the shared rules
 * on both the in-memory and the file-backed store, and further tests cover change tracking and
 * what reaches the disk. The usual disk pattern is to set values in one store, call Flush, then
 * construct a second store on the same directory and read back, because the file is loaded during
 * construction. Tests of bad input write the file by hand first, then look at the values, the
 * captured log lines and the files left in the directory. A LogCapture has to exist before the
 * step whose messages it should collect.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryKeyStore.h"
#include "engine/persistence/FileKeyStore.h"

namespace gw {
namespace {

// The behaviour every store shares, run on each implementation.
template <class Store>
class KeyStoreSemantics : public ::testing::Test {
  protected:
    // Returns the store through the interface, so the typed tests can use only what both
    // implementations share. The choice has to be made at compile time: with a plain if, the last
    // branch would also be compiled for FileKeyStore and would need it to have a default
    // constructor.
    std::unique_ptr<KeyStore> Make() {
        if constexpr (std::is_same_v<Store, FileKeyStore>)
            return std::make_unique<FileKeyStore>(dir_.path());
        else
            return std::make_unique<Store>();
    }
    // A fixture member, so it is new for each test and outlives the stores, which are locals of
    // the test bodies.
    test::TempDir dir_;
};

using StoreTypes = ::testing::Types<MemoryKeyStore, FileKeyStore>;
TYPED_TEST_SUITE(KeyStoreSemantics, StoreTypes);

TYPED_TEST(KeyStoreSemantics, MissingKeyReadsAsDefault) {
    // The fixture is a dependent base class in a typed test, so Make is found only through this->.
    const auto store = this->Make();
    EXPECT_FALSE(store->HasKey("PointSave"));
    EXPECT_EQ(store->GetInt("PointSave"), 0);
    EXPECT_EQ(store->GetInt("PointSave", 7), 7);
    EXPECT_EQ(store->GetFloat("Volume"), 0.0f);
    EXPECT_EQ(store->GetFloat("Volume", 0.5f), 0.5f);
    EXPECT_EQ(store->GetString("Language"), "");
    EXPECT_EQ(store->GetString("Language", "English"), "English");
}

// The fallbacks differ from what a conversion would give: parsing "12" would yield 12 and widening
// 3 would yield 3.0f, so either would show up as a failure. The float needs a fraction, because
// the file store does read a whole float such as 5.0 as an integer.
TYPED_TEST(KeyStoreSemantics, ReadingAnotherTypeGivesTheDefault) {
    const auto store = this->Make();
    store->SetInt("i", 3);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "12");

    EXPECT_EQ(store->GetInt("i", -1), 3);
    EXPECT_EQ(store->GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("i", "d"), "d");

    EXPECT_EQ(store->GetFloat("f", -1.0f), 2.5f);
    EXPECT_EQ(store->GetInt("f", -1), -1);
    EXPECT_EQ(store->GetString("f", "d"), "d");

    EXPECT_EQ(store->GetString("s", "d"), "12");
    EXPECT_EQ(store->GetInt("s", -1), -1);
    EXPECT_EQ(store->GetFloat("s", -1.0f), -1.0f);

    // A read of the wrong type must not remove or replace the entry.
    for (const char* key : {"i", "f", "s"}) EXPECT_TRUE(store->HasKey(key)) << key;
}

TYPED_TEST(KeyStoreSemantics, SettingAnotherTypeReplacesTheValue) {
    const auto store = this->Make();
    store->SetInt("k", 4);
    store->SetString("k", "four");
    // A key holds one value of one type, so the earlier 4 must be gone and not merely hidden
    // behind the string.
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k"), "four");
}

TYPED_TEST(KeyStoreSemantics, DeleteKeyAndDeleteAll) {
    const auto store = this->Make();
    store->SetInt("a", 1);
    store->SetFloat("b", 1.0f);
    store->SetString("c", "x");
    store->DeleteKey("a");
    // Deleting a key that does not exist is allowed and must leave the others alone.
    store->DeleteKey("missing");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 9), 9);
    EXPECT_TRUE(store->HasKey("b"));
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_TRUE(store->Flush());
}

TEST(MemoryKeyStore, TracksChangesUntilFlushed) {
    MemoryKeyStore store;
    EXPECT_FALSE(store.HasUnflushedChanges());
    store.SetInt("a", 1);
    EXPECT_TRUE(store.HasUnflushedChanges());
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasUnflushedChanges());
    EXPECT_EQ(store.FlushCount(), 1u);

    // Rewriting what is there already, or removing what is not, changes nothing.
    store.SetInt("a", 1);
    store.DeleteKey("b");
    EXPECT_FALSE(store.HasUnflushedChanges());
    // The type is part of the value, so going from the integer 1 to the float 1.0 has to reach the
    // disk.
    store.SetFloat("a", 1.0f);  // same number, other type
    EXPECT_TRUE(store.HasUnflushedChanges());
    // The flag is cleared before the next step, so that what is seen afterwards comes from that
    // step alone.
    store.Flush();
    store.SetFloat("a", -0.0f);  // other bits
    EXPECT_TRUE(store.HasUnflushedChanges());
    store.Flush();
    store.DeleteAll();
    EXPECT_TRUE(store.HasUnflushedChanges());
}

// ---- On disk -------------------------------------------------------------------------------

// Counts and optionally interrupts the steps of a flush.
class ProbedFileKeyStore : public FileKeyStore {
  public:
    using FileKeyStore::FileKeyStore;
    // Raised before the real write is tried, so failed attempts count too. It stays at 0 when
    // Flush decides there is nothing to do.
    int writes = 0;
    // While true, CommitTemp reports failure without calling the base class, which leaves the
    // target file as it was.
    bool crashBeforeRename = false;

  protected:
    bool WriteTemp(const std::filesystem::path& temp, std::string_view contents) override {
        ++writes;
        return FileKeyStore::WriteTemp(temp, contents);
    }
    bool CommitTemp(const std::filesystem::path& temp,
                    const std::filesystem::path& target) override {
        // The temporary file is complete and synced; a crash here never reaches the rename.
        if (crashBeforeRename) return false;
        return FileKeyStore::CommitTemp(temp, target);
    }
};

class FileKeyStoreTest : public ::testing::Test {
  protected:
    std::filesystem::path File() const { return dir_.path() / FileKeyStore::kFileName; }
    // Matches on the prefix alone because the rest of the name varies. Directory order is
    // unspecified, so callers compare the number of files or a set of their contents, not
    // positions.
    std::vector<std::filesystem::path> DamagedFiles() const {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
            if (e.path().filename().string().starts_with("prefs.json.damaged-"))
                out.push_back(e.path());
        return out;
    }
    test::TempDir dir_;
};

TEST_F(FileKeyStoreTest, IntegersRoundTrip) {
    const int values[] = {
        0, 1, -1, 42, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    {
        // The inner scope destroys this store before the next one is built, so the values read
        // later can only have come from the file.
        FileKeyStore store(dir_.path());
        for (int v : values) store.SetInt("k" + std::to_string(v), v);
        ASSERT_TRUE(store.Flush());
    }
    FileKeyStore reopened(dir_.path());
    // 12345 is not among the values, so a lost key cannot pass for a stored one.
    for (int v : values) EXPECT_EQ(reopened.GetInt("k" + std::to_string(v), 12345), v) << v;
}

// JSON has no numbers for infinity or NaN, so these values show that the file format has its own
// way to carry them.
TEST_F(FileKeyStoreTest, FloatsRoundTripBitForBit) {
    const float values[] = {0.0f,
                            -0.0f,
                            0.1f,
                            1.0f,
                            -2.5f,
                            1e-40f,  // subnormal
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    {
        FileKeyStore store(dir_.path());
        for (std::size_t i = 0; i < std::size(values); ++i)
            store.SetFloat("f" + std::to_string(i), values[i]);
        ASSERT_TRUE(store.Flush());
    }
    FileKeyStore reopened(dir_.path());
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const float got = reopened.GetFloat("f" + std::to_string(i), 777.0f);
        // NaN compares unequal to itself and only has to come back as some NaN. The others are
        // compared by bits, since 0.0f == -0.0f would hide a lost sign.
        if (std::isnan(values[i]))
            EXPECT_TRUE(std::isnan(got)) << i;
        else
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(values[i]))
                << i << ": " << values[i] << " read back as " << got;
    }
}

// Covers text that JSON has to escape, text outside ASCII, and the empty string both as a key and
// as a value. The "<missing>" fallback tells a stored empty value from an absent key.
TEST_F(FileKeyStoreTest, StringsAndKeysRoundTrip) {
    const std::pair<std::string, std::string> cases[] = {
        {"empty", ""},
        {"DataBook", "3,0,3,"},
        {"quotes", R"(say "hi", 'there')"},
        {"escapes", "back\\slash\nnew line\ttab"},
        {"utf8", "Tiếng Việt — 日本語 🙂"},
        {"control", std::string("nul\0inside", 10)},
        {"key with \"quotes\", commas and ünïcode", "v"},
        {"", "empty key"},
    };
    {
        FileKeyStore store(dir_.path());
        for (const auto& [k, v] : cases) store.SetString(k, v);
        ASSERT_TRUE(store.Flush());
    }
    FileKeyStore reopened(dir_.path());
    for (const auto& [k, v] : cases) EXPECT_EQ(reopened.GetString(k, "<missing>"), v) << k;
}

// The integer 1 and the string "1" look alike as text, so the file must record the type for a
// reopened store to keep refusing the wrong reads.
TEST_F(FileKeyStoreTest, TypeOfEachKeyIsKept) {
    {
        FileKeyStore store(dir_.path());
        store.SetInt("int", 1);
        store.SetFloat("float", 1.5f);
        store.SetString("string", "1");
        ASSERT_TRUE(store.Flush());
    }
    FileKeyStore reopened(dir_.path());
    EXPECT_EQ(reopened.GetInt("int", -1), 1);
    EXPECT_EQ(reopened.GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(reopened.GetFloat("float", -1.0f), 1.5f);
    EXPECT_EQ(reopened.GetInt("float", -1), -1);
    EXPECT_EQ(reopened.GetString("string"), "1");
    EXPECT_EQ(reopened.GetInt("string", -1), -1);
}

// An older or hand-edited store holding the save point as the float 5.0: the player's progress
// is that number. Any other type read as another is logged once, naming the file, and the stored
// value stays until the game writes the key itself.
TEST_F(FileKeyStoreTest, AWholeFloatReadAsAnIntegerKeepsItsValue) {
    // The entry's type decides how its number is loaded, not how the number is spelled: 4.0 is
    // accepted as an int because it is whole, and -3 is accepted as a float. 3e9 is whole as well
    // but lies above the int maximum of 2147483647, so it loads as a float and cannot be read as
    // an integer.
    test::WriteFile(File(), R"({"format": "gloamwick-prefs", "version": 1, "values": {
        "PointSave": {"type": "float", "value": 5.0},
        "PointLoadChapter": {"type": "int", "value": 4.0},
        "CheckSave": {"type": "float", "value": -3},
        "Half": {"type": "float", "value": 2.5},
        "Huge": {"type": "float", "value": 3e9},
        "Word": {"type": "string", "value": "7"},
        "Sensitivity": {"type": "int", "value": 6}}})");
    // Starts before the store is constructed, so the line count below also proves that loading
    // this file logs nothing.
    LogCapture log;
    FileKeyStore store(dir_.path());
    EXPECT_TRUE(DamagedFiles().empty());
    EXPECT_EQ(store.GetInt("PointSave", -1), 5);
    EXPECT_EQ(store.GetInt("PointLoadChapter", -1), 4);
    EXPECT_EQ(store.GetInt("CheckSave", -1), -3);
    EXPECT_EQ(store.GetInt("PointSave", -1), 5);
    // Noted once per key for whoever reads the log file, naming the file.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[0].find(File().string() + ": \"PointSave\" holds the float 5 and is "
                                                    "read as the integer 5"),
              std::string::npos)
        << log.Lines()[0];

    struct Mismatch {
        const char* key;
        // Held as a callable so that the read happens inside the loop, after the log has been
        // cleared.
        std::function<bool()> readsTheDefault;
        const char* logged;
    };
    const Mismatch mismatches[] = {
        {"Half", [&] { return store.GetInt("Half", -1) == -1; },
         "holds a float but is read as an integer"},
        {"Huge", [&] { return store.GetInt("Huge", -1) == -1; },
         "holds a float but is read as an integer"},
        {"Word", [&] { return store.GetInt("Word", -1) == -1; },
         "holds a string but is read as an integer"},
        {"Sensitivity", [&] { return store.GetFloat("Sensitivity", 7) == 7; },
         "holds an integer but is read as a float"},
    };
    for (const Mismatch& m : mismatches) {
        log.Clear();
        EXPECT_TRUE(m.readsTheDefault()) << m.key;
        // The second read must give the default again but add no line, which the count of 1 below
        // checks.
        EXPECT_TRUE(m.readsTheDefault()) << m.key;
        ASSERT_EQ(log.Lines().size(), 1u) << m.key << ": logged once per key";
        EXPECT_NE(log.Lines()[0].find(File().string()), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(std::string("\"") + m.key + "\""), std::string::npos);
        EXPECT_NE(log.Lines()[0].find(m.logged), std::string::npos) << log.Lines()[0];
    }

    // Another key written and flushed: the mismatched values are written back as they were.
    store.SetInt("Other", 1);
    ASSERT_TRUE(store.Flush());
    const FileKeyStore reopened(dir_.path());
    // The typed getters would answer a mismatch with a default, so the stored values are taken
    // from All instead. std::get throws if the variant holds another type, which makes this a
    // check of type and value together.
    EXPECT_EQ(std::get<float>(reopened.All().at("Half")), 2.5f);
    EXPECT_EQ(std::get<std::string>(reopened.All().at("Word")), "7");
    EXPECT_EQ(std::get<int>(reopened.All().at("Sensitivity")), 6);
    // The whole float stays a float until the game writes the key.
    EXPECT_EQ(std::get<float>(reopened.All().at("PointSave")), 5.0f);
}

// The counterpart of the whole 4.0 that an int entry may hold: 5.5 has no integer value, so the
// whole file is set aside and not just the entry. A float entry read as an integer is milder, as
// its file still loads.
TEST_F(FileKeyStoreTest, AnIntegerEntryHoldingAFractionIsStillDamaged) {
    test::WriteFile(File(), R"({"format": "gloamwick-prefs", "version": 1, "values": {
        "PointSave": {"type": "int", "value": 5.5}}})");
    LogCapture log;
    FileKeyStore store(dir_.path());
    EXPECT_EQ(DamagedFiles().size(), 1u);
    EXPECT_FALSE(store.HasKey("PointSave"));
}

TEST_F(FileKeyStoreTest, ALinkPlantedAtATemporaryNameIsNeverWrittenThrough) {
    const std::filesystem::path victim = dir_.path() / "victim";
    test::WriteFile(victim, "someone else's file");
    // The flush below has to succeed with these links in place, and must do so without opening
    // them for writing, which would replace the victim's text.
    std::filesystem::create_symlink(victim, File().string() + ".tmp");
    std::filesystem::create_symlink(victim, File().string() + ".tmp-1-0");
    FileKeyStore store(dir_.path());
    store.SetInt("PointSave", 3);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(test::ReadFile(victim), "someone else's file");
    EXPECT_EQ(FileKeyStore(dir_.path()).GetInt("PointSave"), 3);
    // Only the owner may read or write the store: 0600 has no bits for group or others.
    EXPECT_EQ(std::filesystem::status(File()).permissions(), std::filesystem::perms(0600));
    // Leftovers of a killed flush go; links, which are not the store's, stay.
    test::WriteFile(File().string() + ".tmp-99-3", "half a store");
    // Built for its side effect: constructing a store clears away leftover temporary files.
    const FileKeyStore again(dir_.path());
    EXPECT_FALSE(std::filesystem::exists(File().string() + ".tmp-99-3"));
    EXPECT_TRUE(std::filesystem::is_symlink(File().string() + ".tmp"));
}

TEST_F(FileKeyStoreTest, AnUnreadableStoreIsSetAsideBeforeAFlush) {
    // The superuser reads whatever the mode says.
    if (::geteuid() == 0) GTEST_SKIP() << "running as root";
    // Valid contents, so that the missing read permission is the only reason the load can fail.
    test::WriteFile(File(), FileKeyStore::SerializeDocument({{"PointSave", 6}}));
    // Taking away the file's own mode bits stops reading but not renaming, which depends on the
    // directory's permissions. That is why the store can still move the file aside.
    std::filesystem::permissions(File(), std::filesystem::perms::none);
    LogCapture log;
    FileKeyStore store(dir_.path());
    EXPECT_TRUE(log.Contains("Permission denied"));
    EXPECT_TRUE(log.Contains(File().string()));
    store.SetInt("PointSave", 1);
    ASSERT_TRUE(store.Flush());
    // The new value 1 must not replace the saved 6 unseen: after the flush the old file has to
    // exist under another name.
    bool kept = false;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
        kept = kept || e.path().filename().string().starts_with("prefs.json.unreadable-");
    EXPECT_TRUE(kept);
}

TEST_F(FileKeyStoreTest, DeletionsPersist) {
    {
        FileKeyStore store(dir_.path());
        store.SetInt("gone", 1);
        store.SetInt("kept", 2);
        // This first flush puts "gone" on disk, so the second one has to remove it from an
        // existing file.
        ASSERT_TRUE(store.Flush());
        store.DeleteKey("gone");
        ASSERT_TRUE(store.Flush());
    }
    FileKeyStore reopened(dir_.path());
    EXPECT_FALSE(reopened.HasKey("gone"));
    EXPECT_EQ(reopened.GetInt("kept"), 2);
}

TEST_F(FileKeyStoreTest, UnflushedChangesAreNotOnDisk) {
    {
        FileKeyStore store(dir_.path());
        // The store is destroyed here with a change pending, and its destructor must not write it.
        store.SetInt("a", 1);
    }
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_FALSE(FileKeyStore(dir_.path()).HasKey("a"));
}

TEST_F(FileKeyStoreTest, FlushWritesOnlyWhenSomethingChanged) {
    ProbedFileKeyStore store(dir_.path());
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.writes, 0);  // nothing yet: no file either
    EXPECT_FALSE(std::filesystem::exists(File()));
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.writes, 1);
    EXPECT_TRUE(store.Flush());
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Flush());
    // Three flushes with only one write: the second had nothing pending, and setting 1 over 1 is
    // not a change.
    EXPECT_EQ(store.writes, 1);
    store.SetInt("a", 2);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.writes, 2);

    // A freshly loaded store has nothing to write either.
    ProbedFileKeyStore reopened(dir_.path());
    // Loading fills the store without marking it changed. Otherwise merely opening and closing the
    // game's data would rewrite the file.
    EXPECT_TRUE(reopened.Flush());
    EXPECT_EQ(reopened.writes, 0);
}

TEST_F(FileKeyStoreTest, FlushInterruptedBeforeRenameLeavesThePreviousFileIntact) {
    {
        FileKeyStore store(dir_.path());
        store.SetInt("PointSave", 3);
        store.SetString("DataBook", "1,2,");
        ASSERT_TRUE(store.Flush());
    }
    // Kept as raw text, so the comparison below catches any rewrite and not just changed values.
    const std::string before = test::ReadFile(File());

    ProbedFileKeyStore store(dir_.path());
    store.SetInt("PointSave", 4);
    store.SetString("DataBook", "1,2,5,");
    store.crashBeforeRename = true;
    EXPECT_FALSE(store.Flush());
    // One write shows that the flush got as far as the temporary file and failed at the commit,
    // the step this test is about.
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(test::ReadFile(File()), before);
    // Clearing the flag on a failed flush would make the next Flush skip the write and lose the 4.
    EXPECT_TRUE(store.HasUnflushedChanges());
    {
        FileKeyStore afterCrash(dir_.path());
        EXPECT_EQ(afterCrash.GetInt("PointSave"), 3);
        EXPECT_EQ(afterCrash.GetString("DataBook"), "1,2,");
    }

    // The pending changes go out with the next flush that succeeds.
    store.crashBeforeRename = false;
    EXPECT_TRUE(store.Flush());
    FileKeyStore reopened(dir_.path());
    EXPECT_EQ(reopened.GetInt("PointSave"), 4);
    EXPECT_EQ(reopened.GetString("DataBook"), "1,2,5,");
}

TEST_F(FileKeyStoreTest, HalfWrittenTemporaryFileIsIgnored) {
    {
        FileKeyStore store(dir_.path());
        store.SetInt("PointSave", 3);
        ASSERT_TRUE(store.Flush());
    }
    // Unfinished JSON under a temporary name. Only the real file may be loaded, and the leftover
    // must not be reported as damage.
    test::WriteFile(dir_.path() / "prefs.json.tmp", R"({"format": "gloamwick-prefs", "vers)");
    LogCapture log;
    FileKeyStore store(dir_.path());
    EXPECT_EQ(store.GetInt("PointSave"), 3);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FileKeyStoreTest, FailedFlushIsReportedAndKeepsChangesPending) {
    FileKeyStore store(dir_.path());
    store.SetInt("a", 1);
    // The data directory is replaced by a plain file, so nothing can be created in it.
    std::filesystem::remove_all(dir_.path());
    test::WriteFile(dir_.path(), "in the way");
    LogCapture log;
    EXPECT_FALSE(store.Flush());
    // The change stays pending so that a later flush can try again.
    EXPECT_TRUE(store.HasUnflushedChanges());
    EXPECT_FALSE(log.Lines().empty());
    // The path now holds a plain file, which is removed by hand.
    std::filesystem::remove(dir_.path());
}

TEST_F(FileKeyStoreTest, CreatesTheDataDirectory) {
    // Neither level exists yet, so a flush that succeeds has had its parent directories created
    // too.
    const auto nested = dir_.path() / "a" / "b";
    FileKeyStore store(nested);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Flush());
    EXPECT_TRUE(std::filesystem::is_regular_file(nested / "prefs.json"));
    EXPECT_EQ(store.FilePath(), nested / "prefs.json");
}

// Fixes the layout of the file through a separate JSON parser, so a matching mistake in the
// store's own writer and reader cannot hide. Changing these names or the version affects files
// already on disk: a version the loader does not accept is treated as damage.
TEST_F(FileKeyStoreTest, FileNamesEachKeysType) {
    FileKeyStore store(dir_.path());
    store.SetInt("i", 1);
    store.SetFloat("f", 0.5f);
    store.SetString("s", "x");
    ASSERT_TRUE(store.Flush());
    const auto doc = nlohmann::json::parse(test::ReadFile(File()));
    EXPECT_EQ(doc["format"], "gloamwick-prefs");
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["values"]["i"], (nlohmann::json{{"type", "int"}, {"value", 1}}));
    // 0.5 is exact in both float and double, so comparing with the JSON number involves no
    // rounding.
    EXPECT_EQ(doc["values"]["f"], (nlohmann::json{{"type", "float"}, {"value", 0.5}}));
    EXPECT_EQ(doc["values"]["s"], (nlohmann::json{{"type", "string"}, {"value", "x"}}));
}

TEST_F(FileKeyStoreTest, DamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    // Opens the document up to its values; each case that uses it adds the entries and the final
    // closing brace.
    const char* head = R"({"format": "gloamwick-prefs", "version": 1, "values": )";
    // The cases go from text that is not JSON, through a wrong root, header or version, to single
    // bad entries. The numbers sit just where a careless cast would pass: 2147483648 is one above
    // the int maximum, 18446744073709551615 would turn into -1 as a signed 64-bit value, and 1e300
    // fits a double but not a float.
    const std::string cases[] = {
        "",
        "not json at all",
        R"({"format": "gloamwick-prefs", "version": 1, "values": {"a": )",  // cut short
        "[1, 2, 3]",
        R"({"values": {}})",
        R"({"format": "gloamwick-prefs", "version": 2, "values": {}})",
        R"({"format": "gloamwick-prefs", "version": 1, "values": []})",
        std::string(head) + R"({"a": 3}})",
        std::string(head) + R"({"a": {"type": "int"}}})",
        std::string(head) + R"({"a": {"type": "int", "value": "3"}}})",
        std::string(head) + R"({"a": {"type": "int", "value": 1.5}}})",
        std::string(head) + R"({"a": {"type": "int", "value": 2147483648}}})",
        std::string(head) + R"({"a": {"type": "int", "value": 18446744073709551615}}})",
        std::string(head) + R"({"a": {"type": "float", "value": "fast"}}})",
        std::string(head) + R"({"a": {"type": "float", "value": 1e300}}})",
        std::string(head) + R"({"a": {"type": "string", "value": 3}}})",
        std::string(head) + R"({"a": {"type": "bool", "value": true}}})",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        // Each case has its own directory, so files set aside by earlier cases do not disturb the
        // count.
        test::TempDir dir;
        const auto file = dir.path() / "prefs.json";
        test::WriteFile(file, text);
        LogCapture log;
        FileKeyStore store(dir.path());
        EXPECT_TRUE(store.All().empty());
        // The message checks for an empty log first, because Lines()[0] would be out of range just
        // when nothing was logged.
        EXPECT_TRUE(log.Contains("is damaged")) << (log.Lines().empty() ? "" : log.Lines()[0]);
        EXPECT_FALSE(std::filesystem::exists(file));
        int aside = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            // Also fails on any other file, so opening a damaged store may leave nothing but the
            // renamed original.
            ASSERT_TRUE(e.path().filename().string().starts_with("prefs.json.damaged-"));
            // The original text is kept unaltered, so that it can still be examined or repaired by
            // hand.
            EXPECT_EQ(test::ReadFile(e.path()), text);
            ++aside;
        }
        EXPECT_EQ(aside, 1);
    }
}

TEST_F(FileKeyStoreTest, EveryDamagedFileIsKept) {
    // Several in the same second must not overwrite one another.
    for (int round = 0; round < 3; ++round) {
        // The previous round moved its file away, so this creates a new one. A name built from the
        // time in seconds alone could repeat between rounds.
        test::WriteFile(File(), "garbage " + std::to_string(round));
        LogCapture log;
        FileKeyStore store(dir_.path());
    }
    // Compared by contents: had one file replaced another, its text would be missing from the set.
    std::set<std::string> kept;
    for (const auto& p : DamagedFiles()) kept.insert(test::ReadFile(p));
    EXPECT_EQ(kept, (std::set<std::string>{"garbage 0", "garbage 1", "garbage 2"}));
}

TEST_F(FileKeyStoreTest, StoreWorksAfterDamage) {
    test::WriteFile(File(), "{");
    {
        LogCapture log;
        FileKeyStore store(dir_.path());
        store.SetString("Language", "English");
        ASSERT_TRUE(store.Flush());
    }
    FileKeyStore reopened(dir_.path());
    EXPECT_EQ(reopened.GetString("Language"), "English");
}

TEST_F(FileKeyStoreTest, TextNotUtf8IsStoredWithReplacement) {
    {
        FileKeyStore store(dir_.path());
        // The byte 0xFF cannot occur in UTF-8. The literal is split because b is a hex digit and
        // would otherwise be read as part of the escape.
        store.SetString("bytes",
                        "a\xff"
                        "b");
        store.SetInt("other", 5);
        // Created after the strings are set, so the message has to come from Flush.
        LogCapture log;
        ASSERT_TRUE(store.Flush());
        EXPECT_TRUE(log.Contains("not valid UTF-8"));
    }
    FileKeyStore reopened(dir_.path());
    // The bad byte comes back as U+FFFD, three bytes in UTF-8, so the 3-byte string returns with 5
    // bytes. The neighbouring key is unaffected.
    EXPECT_EQ(reopened.GetString("bytes"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(reopened.GetInt("other"), 5);
}

}  // namespace
}  // namespace gw
