/*
 * Saves preferences through one PreferenceStore and reads them back through another on the same
 * SQLite file, so that what reached the disk is checked apart from what sits in memory. The
 * fixture supplies the app, whose log the tests search, the file path, and helpers that look at
 * the file and its folder behind the store's back. The tests separate two kinds of trouble:
 * damage, where the file is set aside and the readable values are written to a new one, and a lock
 * or full disk, where the file stays put and changes wait for a later Save. Many tests close the
 * first store in an inner block before reopening.
 */
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "support/DamagedIndex.h"
#include "support/FullDiskVfs.h"
#include "support/TestApp.h"

namespace {

using engine::PreferenceStore;

// Google Test builds a new fixture for each TEST_F, so the app and its log start afresh. Several
// tests count log lines or kept files from zero and depend on that.
class PreferenceStoreTest : public ::testing::Test {
protected:
    testing_support::TestApp t;
    // Must stay declared after t: members are initialised in declaration order, and this path is
    // read from t's options.
    std::filesystem::path file = t.app.Options().dataDir / "prefs.sqlite";

    // Files beside the preference file whose names start with "prefs.sqlite.damaged".
    std::vector<std::filesystem::path> KeptAside() const {
        std::vector<std::filesystem::path> kept;
        for (const auto& e : std::filesystem::directory_iterator(file.parent_path())) {
            if (e.path().filename().string().rfind("prefs.sqlite.damaged", 0) == 0)
                kept.push_back(e.path());
        }
        return kept;
    }

    // The values a player has after a while, saved.
    void SavePlayerValues() {
        PreferenceStore store(file);
        store.SetInt("HighScore", 42);
        store.SetInt("Localization", 1);
        // Sound has to stay the third value saved. The byte patterns in kIndexDamages contain its
        // row number, 3, and would no longer match if a value were added or moved before it.
        store.SetInt("Sound", 1);
        store.SetString("username", "Brave#1234");
        store.Save();
    }
    // Only sound is a parameter, because the tests change that one value after SavePlayerValues.
    // The other three must come through each lock or repair unchanged.
    void ExpectPlayerValues(const PreferenceStore& store, int sound) {
        EXPECT_EQ(store.GetInt("HighScore"), 42);
        EXPECT_EQ(store.GetInt("Localization"), 1);
        EXPECT_EQ(store.GetInt("Sound"), sound);
        EXPECT_EQ(store.GetString("username"), "Brave#1234");
    }

    // SQLite gives this name to the index it creates by itself for a key constraint on the table
    // prefs. Damaging it leaves the table's own rows readable, which is why the values can be
    // recovered.
    void DamageKeyIndex(const std::string& from, const std::string& to) {
        testing_support::DamageIndex(file, "sqlite_autoindex_prefs_1", from, to);
    }

    // Counts on a connection of its own, so it sees what is committed in the file and not what a
    // store holds in memory. A query that cannot run gives -1, which no expected count matches.
    int RowsOf(const std::string& key) const {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs WHERE key = ?1", -1, &q, nullptr);
        sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        const int n = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : -1;
        sqlite3_finalize(q);
        sqlite3_close(db);
        return n;
    }

    // Counts over everything the log has captured so far in the test, so a second failure of the
    // same kind would turn an expected 1 into 2. Stores built from the path alone are expected to
    // log here too.
    int ErrorLinesStarting(const std::string& prefix) {
        int n = 0;
        for (const auto& line : t.app.Log().Texts(engine::LogLevel::Error))
            n += line.rfind(prefix, 0) == 0;
        return n;
    }
};

// In the index cell of "Sound" (saved third: row 3), the key text and then the row number.
struct IndexDamage {
    const char* name;
    std::string from, to;
};
// The lengths are given by hand: two escaped bytes and five letters make 7, and the row number
// makes 8. Within an entry, from and to are equally long. "Sounc" still sorts between
// "Localization" and "username", so the index stays in order and only the lookup of "Sound" goes
// wrong.
const IndexDamage kIndexDamages[] = {
    // An upsert of "Sound" no longer finds its row and adds a second one.
    {"KeyChanged", std::string("\x17\x01Sound", 7), std::string("\x17\x01Sounc", 7)},
    // The index points at a row that does not exist: every save of "Sound" is "malformed".
    {"RowMissing", std::string("\x17\x01Sound\x03", 8), std::string("\x17\x01Sound\x09", 8)},
};

TEST_F(PreferenceStoreTest, SavedValuesSurviveAReopen) {
    {
        PreferenceStore store(t.app);
        store.SetInt("HighScore", 42);
        store.SetInt("Negative", -7);
        store.SetString("username", "Кинолюб");
        store.SetString("empty", "");
        // Comes back unchanged only if values reach the database as data; pasted into the SQL
        // text, the quote would end the literal early.
        store.SetString("quote", "it's \"x\"; DROP TABLE prefs; --");
        store.Save();
    }
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("HighScore"), 42);
    EXPECT_EQ(reopened.GetInt("Negative"), -7);
    EXPECT_EQ(reopened.GetString("username"), "Кинолюб");
    // An empty string is a stored value. GetString alone could not tell it from a missing key,
    // since both give "".
    EXPECT_TRUE(reopened.HasKey("empty"));
    EXPECT_EQ(reopened.GetString("empty"), "");
    EXPECT_EQ(reopened.GetString("quote"), "it's \"x\"; DROP TABLE prefs; --");
}

TEST_F(PreferenceStoreTest, UnsavedWritesAreNotDurableButEarlierSavesAre) {
    {
        PreferenceStore store(file);
        store.SetInt("Sound", 1);
        store.Save();
        store.SetInt("Sound", 0);  // changed without a save
        store.SetString("RemoveWaitingDay", "2026-12-27");
        EXPECT_EQ(store.GetInt("Sound"), 0);  // readers see the pending value at once
        EXPECT_EQ(store.GetString("RemoveWaitingDay"), "2026-12-27");
    }
    // The first store has been destroyed with two changes pending, and neither may be in the file:
    // a store built from a path does not save when it goes. PreferenceStoreShutdown below covers
    // the app's own store, which does.
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("Sound"), 1);
    EXPECT_FALSE(reopened.HasKey("RemoveWaitingDay"));
}

TEST_F(PreferenceStoreTest, AKeyHoldsOneKindAndSettingTheOtherReplacesIt) {
    {
        PreferenceStore store(file);
        store.SetInt("a", 5);
        store.SetString("b", "text");
        // Reading a key as the other kind gives that kind's default, as for a missing key; nothing
        // is converted, so 5 does not become "5".
        EXPECT_EQ(store.GetString("a"), "");
        EXPECT_EQ(store.GetInt("b"), 0);
        store.SetString("a", "now text");
        store.SetInt("b", 9);
        store.Save();
    }
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetString("a"), "now text");
    EXPECT_EQ(reopened.GetInt("a"), 0);
    EXPECT_EQ(reopened.GetInt("b"), 9);
    EXPECT_EQ(reopened.GetString("b"), "");
}

TEST_F(PreferenceStoreTest, HasKeyAndMissingKeys) {
    PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("Localization"));
    EXPECT_EQ(store.GetInt("Localization"), 0);
    EXPECT_EQ(store.GetString("username"), "");
    // Storing the default value still creates the key: GetInt returns 0 before and after, and only
    // HasKey shows the difference.
    store.SetInt("Localization", 0);
    EXPECT_TRUE(store.HasKey("Localization"));
    EXPECT_FALSE(store.HasKey("localization"));  // keys are case-sensitive
}

TEST_F(PreferenceStoreTest, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string garbage = "this is not a database, just some bytes \x01\x02\x03";
    {
        std::ofstream out(file, std::ios::binary);
        // 200 copies of 43 bytes make 8600, so the file is clearly not empty. That matters because
        // SQLite takes a zero-length file for a new database, and nothing would be set aside.
        for (int i = 0; i < 200; ++i)
            out << garbage;
    }
    {
        PreferenceStore store(file);
        EXPECT_FALSE(store.HasKey("HighScore"));
        const auto kept = KeptAside();
        ASSERT_EQ(kept.size(), 1u);
        std::ifstream in(kept[0], std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(bytes.substr(0, garbage.size()), garbage);
        bool named = false;
        for (const auto& line : t.app.Log().Texts(engine::LogLevel::Error))
            named = named || line.find(kept[0].string()) != std::string::npos;
        EXPECT_TRUE(named) << "an error line names the kept file";

        // The fresh file works as usual.
        store.SetInt("HighScore", 3);
        store.Save();
    }
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("HighScore"), 3);
    EXPECT_EQ(KeptAside().size(), 1u);
}

TEST_F(PreferenceStoreTest, AFileLockedByAnotherProcessIsKeptAndUsedAtTheNextSave) {
    SavePlayerValues();
    // Another copy of the game, or a writer stopped in the middle of a save, holds the lock.
    sqlite3* other = nullptr;
    // A second connection in this process can play the other one, because SQLite makes connections
    // honour each other's locks within a process too. The exclusive lock keeps out readers as
    // well, so the store below cannot load anything.
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("HighScore")) << "nothing could be read";
    EXPECT_TRUE(KeptAside().empty()) << "a locked file is not a damaged one";
    EXPECT_EQ(ErrorLinesStarting("PreferenceStore: cannot use"), 1);

    store.SetInt("Sound", 0);
    store.Save();  // still locked: the change waits in memory
    EXPECT_EQ(ErrorLinesStarting("PreferenceStore: save failed"), 1);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // The first save that gets in has to merge: HighScore 42 and the rest come from the file,
    // while the waiting Sound 0 wins over the file's 1. Writing only what was in memory, or
    // reloading over it, would fail the next check.
    store.Save();
    ExpectPlayerValues(store, 0);  // the file's values show once it could be read
    ExpectPlayerValues(PreferenceStore(file), 0);
    EXPECT_TRUE(KeptAside().empty());
}

TEST_F(PreferenceStoreTest, AnInterruptedSaveOnAFullDiskIsRolledBackLaterNotSetAside) {
    {
        PreferenceStore store(file);
        // 400 values of 100 characters fill many pages, so the child's update cannot fit in its
        // one-page cache.
        for (int i = 0; i < 400; ++i)
            store.SetString("film" + std::to_string(i), std::string(100, 'a'));
        store.SetInt("HighScore", 42);
        store.Save();
    }
    // A writer that dies in the middle of a save, after some of its pages reached the file.
    const pid_t child = fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // With room for a single page, SQLite has to write changed pages to the file before any
        // commit. The journal then holds the only copy of the old contents.
        sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN; UPDATE prefs SET text_value = 'b'", nullptr,
                     nullptr, nullptr);
        // Ends the child without a commit, a rollback or a close, which leaves the journal behind.
        // It also skips the exit handlers and buffered output copied from the test process.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    auto journal = file;
    journal += "-journal";
    ASSERT_TRUE(std::filesystem::exists(journal)) << "the save left a hot journal";

    // Declared before the store so that it is destroyed after it, and created only now so that the
    // setup above could still write.
    testing_support::FullDiskVfs disk;  // rolling the journal back needs writes
    PreferenceStore store(file);
    EXPECT_TRUE(KeptAside().empty()) << "a full disk is not a damaged file";
    // The journal must remain beside the file: without it the half-written pages could no longer
    // be undone.
    EXPECT_TRUE(std::filesystem::exists(journal));
    EXPECT_EQ(ErrorLinesStarting("PreferenceStore: cannot use"), 1);

    disk.full = false;
    store.SetInt("Sound", 1);
    store.Save();
    PreferenceStore reopened(file);
    // The first and last films are checked because the update touched all rows and only some pages
    // may have reached the file; a 'b' in either would mean the rollback was missed.
    EXPECT_EQ(reopened.GetInt("HighScore"), 42);
    EXPECT_EQ(reopened.GetString("film0"), std::string(100, 'a'))
        << "the interrupted save is undone";
    EXPECT_EQ(reopened.GetString("film399"), std::string(100, 'a'));
    EXPECT_EQ(reopened.GetInt("Sound"), 1);
    EXPECT_TRUE(KeptAside().empty());
}

TEST_F(PreferenceStoreTest, ADamagedIndexIsFoundAtOpenAndTheReadableValuesAreSavedAnew) {
    for (const auto& damage : kIndexDamages) {
        SCOPED_TRACE(damage.name);
        // Clears what the previous damage left, so that one kept file is again the right count and
        // a new database numbers its rows from 1, with Sound at 3.
        for (const auto& kept : KeptAside())
            std::filesystem::remove(kept);
        std::filesystem::remove(file);
        SavePlayerValues();
        // A fatal assertion inside a helper leaves only the helper. This wrapper ends the test
        // too, which would otherwise go on with an undamaged file.
        ASSERT_NO_FATAL_FAILURE(DamageKeyIndex(damage.from, damage.to));
        {
            PreferenceStore store(file);
            EXPECT_EQ(KeptAside().size(), 1u);
            ExpectPlayerValues(store, 1);
            store.SetInt("Sound", 0);
            store.Save();
        }
        PreferenceStore reopened(file);
        ExpectPlayerValues(reopened, 0);
        // GetInt could hide a duplicate, so the rows are counted: an upsert through the
        // "KeyChanged" index would have left two.
        EXPECT_EQ(RowsOf("Sound"), 1);
    }
}

TEST_F(PreferenceStoreTest, DamageFoundByASaveSetsTheFileAsideAndSavesEveryValueAnew) {
    SavePlayerValues();
    PreferenceStore store(file);
    // Damaged after the store has opened, so the check at open cannot catch it. RowMissing is used
    // because it makes the save itself report an error; KeyChanged would quietly add a row.
    ASSERT_NO_FATAL_FAILURE(DamageKeyIndex(kIndexDamages[1].from, kIndexDamages[1].to));
    store.SetInt("Sound", 0);
    store.Save();
    EXPECT_EQ(KeptAside().size(), 1u);
    // Recovery happens within the same Save call, so it counts as a success and logs no failure.
    EXPECT_EQ(ErrorLinesStarting("PreferenceStore: save failed"), 0);
    ExpectPlayerValues(PreferenceStore(file), 0);
    EXPECT_EQ(RowsOf("Sound"), 1);
}

TEST_F(PreferenceStoreTest, AFailedSaveKeepsTheChangesForTheNextSave) {
    PreferenceStore store(file);
    store.SetInt("HighScore", 5);
    store.Save();
    // Another process holds the file locked for writing: the save fails after its wait.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("HighScore", 6);
    store.SetString("username", "Brave");
    store.Save();
    EXPECT_TRUE(t.app.Log().ContainsPrefix("PreferenceStore: save failed"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // A separate store shows the file's 5 while the first still holds 6 in memory: the failed save
    // wrote nothing, not even in part.
    EXPECT_EQ(PreferenceStore(file).GetInt("HighScore"), 5) << "the earlier save is intact";

    store.Save();
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("HighScore"), 6);
    EXPECT_EQ(reopened.GetString("username"), "Brave");
}

TEST_F(PreferenceStoreTest, ModuleOpensThePreferenceFileInTheDataFolder) {
    auto& store = t.app.Get<PreferenceStore>();
    store.SetString("usernumber", "17");
    store.Save();
    EXPECT_TRUE(std::filesystem::exists(file));
    PreferenceStore other(file);
    EXPECT_EQ(other.GetString("usernumber"), "17");
}

TEST(PreferenceStoreShutdown, AnOrderlyEndSavesWritesThatWereNeverSaved) {
    // Outlives the inner block, so the file is still there after the app has been destroyed. A
    // plain TEST is used because the app has to end inside the test body.
    testing_support::TempDir dir;
    {
        engine::Application app(testing_support::TestOptions(dir.Path()));
        auto& store = app.Get<PreferenceStore>();
        store.SetInt("Sound", 1);
        store.Save();
        store.SetString("RemoveWaitingDay", "2026-12-27");  // written without a save
    }
    PreferenceStore reopened(dir.Path() / "prefs.sqlite");
    EXPECT_EQ(reopened.GetString("RemoveWaitingDay"), "2026-12-27");
    EXPECT_EQ(reopened.GetInt("Sound"), 1);
}

}  // namespace
