/*
 * Checks the values the game keeps between runs: language, sound, the all-time and daily best
 * scores, the waiting day and the user's name, and also the table of selectable colours. The
 * fixture gives each test its own application with the clock on a fixed day. Tests put values into
 * the live store, call the getters and setters, and then open a second store on the same file.
 * That is how a value that was only set is told apart from one that was saved.
 */
#include "UtilsValues.h"

#include <gtest/gtest.h>

#include "engine/prefs/PreferenceStore.h"
#include "support/TestApp.h"

namespace {

// One run of the game on a fixed UTC day, with a way to look at what a restart would find.
class UtilsValuesTest : public ::testing::Test {
protected:
    testing_support::TestApp t;
    // Taken from t, so t has to be declared first: members are initialised in the order of their
    // declaration.
    engine::PreferenceStore& store = t.app.Get<engine::PreferenceStore>();

    // The dates in the tests are chosen around this day; a test that needs another day moves the
    // clock itself.
    void SetUp() override { t.app.Clock().SetDate("2026-12-27"); }

    // What a new process would read: only what has been saved.
    engine::PreferenceStore Saved() const {
        // Built afresh on each call, so call it after the write whose effect is to be looked at.
        return engine::PreferenceStore(t.app.Options().dataDir / "prefs.sqlite");
    }
    // Puts a known date, daily best and all-time best in place and saves them, so the live store
    // and the file start a case from the same values, whatever the case before left.
    void Seed(const std::string& date, int dayBest, int best) {
        store.SetString("HighScoreDayDate", date);
        store.SetInt("HighScoreDay", dayBest);
        store.SetInt("HighScore", best);
        store.Save();
    }
};

TEST_F(UtilsValuesTest, GettersWithADefaultWriteItBackWithASave) {
    // A getter, its key, and the value it has to answer and store while the key is absent.
    struct Case {
        int (*get)();
        const char* key;
        int fallback;
    };
    const Case cases[] = {
        {&UtilsValues::GetLocalization, "Localization", 0},
        {&UtilsValues::GetSound, "Sound", 1},
        {&UtilsValues::GetHighScore, "HighScore", 0},
    };
    for (const auto& c : cases) {
        // The key has to be absent for the default to be used, so no getter may create the key of
        // a later case.
        EXPECT_FALSE(store.HasKey(c.key));
        EXPECT_EQ(c.get(), c.fallback) << c.key;
        auto saved = Saved();
        EXPECT_TRUE(saved.HasKey(c.key)) << c.key;
        EXPECT_EQ(saved.GetInt(c.key), c.fallback) << c.key;
    }
}

TEST_F(UtilsValuesTest, GettersAnswerStoredValuesAsTheyAre) {
    store.SetInt("Localization", 7);  // out of range, answered unchanged
    // 0 differs from the default of 1, so answering 0 shows that a stored value wins over the
    // default.
    store.SetInt("Sound", 0);
    store.SetInt("HighScore", 55);
    EXPECT_EQ(UtilsValues::GetLocalization(), 7);
    EXPECT_EQ(UtilsValues::GetSound(), 0);
    EXPECT_EQ(UtilsValues::GetHighScore(), 55);
    EXPECT_FALSE(Saved().HasKey("Sound")) << "a present key is read without a write or save";
}

TEST_F(UtilsValuesTest, HighScoreDayOfTodayIsAnsweredWithoutWriting) {
    store.SetString("HighScoreDayDate", "2026-12-27");
    store.SetInt("HighScoreDay", 12);
    EXPECT_EQ(UtilsValues::GetHighScoreDay(), 12);
    // The values above were set but not saved, so a key missing from the file shows that the
    // getter did not save.
    EXPECT_FALSE(Saved().HasKey("HighScoreDay"));
}

TEST_F(UtilsValuesTest, HighScoreDayOfAnotherDayIsResetWithASave) {
    // Only equality with today's date counts: empty text, the day before, the day after and text
    // that is no date are all stale. Each pass sets the stale date again because the call before
    // it stamped today.
    for (const char* date : {"", "2026-12-26", "2026-12-28", "garbage"}) {
        store.SetString("HighScoreDayDate", date);
        store.SetInt("HighScoreDay", 30);
        EXPECT_EQ(UtilsValues::GetHighScoreDay(), 0) << date;
        auto saved = Saved();
        EXPECT_EQ(saved.GetString("HighScoreDayDate"), "2026-12-27") << date;
        EXPECT_TRUE(saved.HasKey("HighScoreDay"));
        EXPECT_EQ(saved.GetInt("HighScoreDay"), 0) << date;
    }
}

TEST_F(UtilsValuesTest, SaveScoreLocalOnTheSameDay) {
    // The level is the answer of SaveScoreLocal: 0 for no record, 1 for a new daily best, 2 for a
    // new all-time best. An equal score is no record: 7 against the stored 7 gives 0, and 9 beats
    // the daily 7 but only equals the all-time 9, so it gives 1.
    struct Case {
        int score;
        int level;
        int dayBest;
        int best;
    };
    // Stored: today's best 7, all-time best 9.
    const Case cases[] = {
        {7, 0, 7, 9}, {3, 0, 7, 9}, {8, 1, 8, 9}, {9, 1, 9, 9}, {12, 2, 12, 12},
    };
    for (const auto& c : cases) {
        // Seeded again for each score, since a record saved by one case would change what the next
        // is measured against.
        Seed("2026-12-27", 7, 9);
        EXPECT_EQ(UtilsValues::SaveScoreLocal(c.score), c.level) << c.score;
        auto saved = Saved();
        EXPECT_EQ(saved.GetInt("HighScoreDay"), c.dayBest) << c.score;
        EXPECT_EQ(saved.GetInt("HighScore"), c.best) << c.score;
        EXPECT_EQ(saved.GetString("HighScoreDayDate"), "2026-12-27");
    }
}

TEST_F(UtilsValuesTest, SaveScoreLocalOnANewDayAlwaysStoresTheDailyBest) {
    // With a stale date the stored daily best is not compared: 0 replaces the 30 and answers 1.
    // The all-time best still has to be beaten, so only 41 against 40 answers 2, and it becomes
    // the daily best as well.
    struct Case {
        const char* date;
        int score;
        int level;
        int best;
    };
    // Stored: a daily best of 30 on `date`, all-time best 40.
    const Case cases[] = {
        {"2026-12-26", 3, 1, 40},
        {"2026-12-26", 0, 1, 40},
        {"2026-12-28", 5, 1, 40},  // a clock set back: the future date is stale too
        {"2026-12-26", 41, 2, 41},
    };
    for (const auto& c : cases) {
        Seed(c.date, 30, 40);
        EXPECT_EQ(UtilsValues::SaveScoreLocal(c.score), c.level) << c.date << " " << c.score;
        auto saved = Saved();
        EXPECT_EQ(saved.GetString("HighScoreDayDate"), "2026-12-27");
        EXPECT_EQ(saved.GetInt("HighScoreDay"), c.score);
        EXPECT_EQ(saved.GetInt("HighScore"), c.best);
    }
}

TEST_F(UtilsValuesTest, SaveScoreLocalAfterTheDayWasStampedByTheMenu) {
    Seed("2026-12-26", 30, 40);
    // This read has a side effect: it stamps today with a best of 0, so the scores below meet the
    // same-day rule and not the new-day rule.
    EXPECT_EQ(UtilsValues::GetHighScoreDay(), 0);
    EXPECT_EQ(UtilsValues::SaveScoreLocal(3), 1);
    EXPECT_EQ(UtilsValues::SaveScoreLocal(0), 0);  // 0 no longer beats the stamped 0
    EXPECT_EQ(Saved().GetInt("HighScoreDay"), 3);
}

TEST_F(UtilsValuesTest, SaveScoreLocalOfZeroOnAnEmptyStore) {
    // No date is stored, so the day counts as new and even 0 is a daily best.
    EXPECT_EQ(UtilsValues::SaveScoreLocal(0), 1);
    auto saved = Saved();
    EXPECT_EQ(saved.GetString("HighScoreDayDate"), "2026-12-27");
    // The first score of a day is written even when it is 0, so the key itself has to exist.
    EXPECT_TRUE(saved.HasKey("HighScoreDay"));
    EXPECT_EQ(saved.GetInt("HighScoreDay"), 0);
    // A score of 0 is no all-time record, and the missing key is not filled in here, unlike in
    // GetHighScore.
    EXPECT_FALSE(saved.HasKey("HighScore"));
}

TEST_F(UtilsValuesTest, RemoveWaitingDayIsTodayOrNone) {
    EXPECT_EQ(UtilsValues::GetRemoveWaitingDay(), std::nullopt);
    store.SetString("RemoveWaitingDay", "");
    EXPECT_EQ(UtilsValues::GetRemoveWaitingDay(), std::nullopt) << "empty text is not today";
    store.SetString("RemoveWaitingDay", "2026-12-26");
    EXPECT_EQ(UtilsValues::GetRemoveWaitingDay(), std::nullopt);
    EXPECT_EQ(store.GetString("RemoveWaitingDay"), "2026-12-26") << "an old date stays";

    UtilsValues::SetRemoveWaitingDay();
    EXPECT_EQ(UtilsValues::GetRemoveWaitingDay(), std::optional<std::string>("2026-12-27"));
    // The stored date is unchanged; it stops counting because the day on which it is asked for has
    // moved on.
    t.app.Clock().SetDate("2026-12-28");
    EXPECT_EQ(UtilsValues::GetRemoveWaitingDay(), std::nullopt);
}

TEST_F(UtilsValuesTest, RemoveWaitingDayIsWrittenWithoutASave) {
    UtilsValues::SetRemoveWaitingDay();
    EXPECT_FALSE(Saved().HasKey("RemoveWaitingDay"));
    // The next save of anything else carries it along.
    UtilsValues::GetSound();
    // GetSound found its key missing and saved the default, and that save wrote the waiting day
    // too.
    EXPECT_EQ(Saved().GetString("RemoveWaitingDay"), "2026-12-27");
}

TEST_F(UtilsValuesTest, NewProcessOnTheSameDataFolderSeesOnlySavedValues) {
    UtilsValues::SaveScoreLocal(15);
    UtilsValues::SetRemoveWaitingDay();
    engine::AppOptions options = t.app.Options();
    // Stands for the restart within one process. From here on the getters answer from this
    // application and not from t, as the missing waiting day below shows.
    engine::Application next(options);
    // The new application has a clock of its own; on another day the daily best of 15 would count
    // as stale and be reset.
    next.Clock().SetDate("2026-12-27");
    EXPECT_EQ(UtilsValues::GetHighScore(), 15);
    EXPECT_EQ(UtilsValues::GetHighScoreDay(), 15);
    EXPECT_EQ(UtilsValues::GetRemoveWaitingDay(), std::nullopt);
}

TEST_F(UtilsValuesTest, GetUserNeedsANumber) {
    struct Case {
        std::optional<std::string> name;
        std::optional<std::string> number;
        std::string user;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, ""},
        {"Brave", std::nullopt, ""},
        {"Brave", "", ""},
        {"Brave", "12", "Brave (12)"},
        {std::nullopt, "12", " (12)"},
        {"Кинолюб", "7", "Кинолюб (7)"},
    };
    for (const auto& c : cases) {
        // A new application for each case, so a name or number left by an earlier case cannot fill
        // in for one that this case leaves absent.
        testing_support::TestApp fresh;
        auto& prefs = fresh.app.Get<engine::PreferenceStore>();
        if (c.name)
            prefs.SetString("username", *c.name);
        if (c.number)
            prefs.SetString("usernumber", *c.number);
        EXPECT_EQ(UtilsValues::GetUser(), c.user) << c.name.value_or("<none>");
    }
}

TEST_F(UtilsValuesTest, SelectedColorsAreAFreshTableOf25) {
    auto first = UtilsValues::GetSelectedColors();
    const auto second = UtilsValues::GetSelectedColors();
    ASSERT_EQ(first.size(), 25u);
    EXPECT_EQ(first, second);
    // The storage has to differ as well, so that a caller may change its table without changing
    // what later callers get.
    EXPECT_NE(first.data(), second.data());
    for (const auto& c : first)
        EXPECT_EQ(c.a, 255);
    EXPECT_EQ(first[0], (engine::Color32{255, 255, 255, 255}));
    EXPECT_EQ(first[1], (engine::Color32{0, 0, 0, 255}));
    EXPECT_EQ(first[14], (engine::Color32{0, 200, 255, 255}));
    EXPECT_EQ(first[18], (engine::Color32{150, 50, 50, 255}));
    EXPECT_EQ(first[23], (engine::Color32{70, 70, 220, 255}));
    // The last entry repeats entry 14, so a colour alone does not tell its index.
    EXPECT_EQ(first[24], first[14]);
    first[0] = {1, 2, 3, 4};
    EXPECT_EQ(UtilsValues::GetSelectedColors()[0], (engine::Color32{255, 255, 255, 255}));
}

}  // namespace
