#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "support/TestApp.h"

namespace {

using engine::PreferenceStore;

class PreferenceStoreTest : public ::testing::Test {
protected:
    testing_support::TestApp t;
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
};

TEST_F(PreferenceStoreTest, SavedValuesSurviveAReopen) {
    {
        PreferenceStore store(t.app);
        store.SetInt("HighScore", 42);
        store.SetInt("Negative", -7);
        store.SetString("username", "Кинолюб");
        store.SetString("empty", "");
        store.SetString("quote", "it's \"x\"; DROP TABLE prefs; --");
        store.Save();
    }
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("HighScore"), 42);
    EXPECT_EQ(reopened.GetInt("Negative"), -7);
    EXPECT_EQ(reopened.GetString("username"), "Кинолюб");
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
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("Sound"), 1);
    EXPECT_FALSE(reopened.HasKey("RemoveWaitingDay"));
}

TEST_F(PreferenceStoreTest, AKeyHoldsOneKindAndSettingTheOtherReplacesIt) {
    {
        PreferenceStore store(file);
        store.SetInt("a", 5);
        store.SetString("b", "text");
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
    store.SetInt("Localization", 0);
    EXPECT_TRUE(store.HasKey("Localization"));
    EXPECT_FALSE(store.HasKey("localization"));  // keys are case-sensitive
}

TEST_F(PreferenceStoreTest, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string garbage = "this is not a database, just some bytes \x01\x02\x03";
    {
        std::ofstream out(file, std::ios::binary);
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

}  // namespace
