/*
 * Tests looking up texts in JSON tables, one file per table and locale, such as Words.en.json. The
 * fixture writes small tables with known gaps into a scratch folder and points the application
 * there; a test then selects a locale by index, 0 for English and 1 for Russian, and asks for
 * keys. A lookup tries the selected locale, then English, and ends in a marker that names the key.
 * Trouble is reported through the application's log, which the tests read back. The shipped-table
 * tests leave the fixture out and use the real assets.
 */
#include "engine/text/Localization.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/TestApp.h"

namespace {

using engine::Localization;

// A string table of our own in a scratch assets folder, so the fallback is tested against
// known gaps rather than the shipped texts.
class LocalizationTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the application outlives the scratch folder
    // object.
    testing_support::TestApp t;
    testing_support::TempDir assets;

    void SetUp() override {
        // Has to come before the first Write, because opening an output stream does not create
        // missing folders.
        std::filesystem::create_directories(assets.Path() / "Localization");
        // Each key stands for one case: present in both, absent in Russian, empty in Russian, and
        // a value that is not text. The Russian table adds a key English lacks.
        Write("Words.en.json", R"({"both": "Both EN", "english.only": "Only EN",
                                   "empty.ru": "Filled EN", "number": 5})");
        Write("Words.ru.json",
              R"({"both": "Оба RU", "empty.ru": "", "russian.only": "Только RU"})");
        // The application already exists, so its options are changed in place, before a test asks
        // for its first text.
        t.app.MutableOptions().assetsRoot = assets.Path();
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete when a
        // lookup reads it.
        std::ofstream(assets.Path() / "Localization" / name) << text;
    }
    Localization& Loc() { return t.app.Get<Localization>(); }
};

TEST_F(LocalizationTest, AvailableLocalesAreEnglishThenRussian) {
    // The order matters as much as the contents, since SelectLocale takes a position in this list.
    const auto& locales = Loc().AvailableLocales();
    ASSERT_EQ(locales.size(), 2u);
    EXPECT_EQ(locales[0].code, "en");
    EXPECT_EQ(locales[0].name, "English");
    EXPECT_EQ(locales[1].code, "ru");
    EXPECT_EQ(locales[1].name, "Russian");
    EXPECT_EQ(Loc().SelectedIndex(), 0);
}

TEST_F(LocalizationTest, LookupFallsBackFromRussianToEnglish) {
    struct Case {
        int locale;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {0, "both", "Both EN"},
        {1, "both", "Оба RU"},
        {1, "english.only", "Only EN"},  // missing in Russian
        {1, "empty.ru", "Filled EN"},    // an empty translation counts as missing
        {1, "russian.only", "Только RU"},
        {0, "russian.only", "#missing:russian.only#"},  // English never falls back to Russian
    };
    // One application serves all the cases and the locale switches back and forth. The last case
    // returns to English after Russian lookups and must not see Russian texts.
    for (const auto& c : cases) {
        Loc().SelectLocale(c.locale);
        EXPECT_EQ(Loc().Get("Words", c.key), c.expected) << c.locale << " " << c.key;
    }
}

TEST_F(LocalizationTest, MissingKeyGivesMarkerAndOneWarning) {
    // With Russian selected a missing key is looked for in both tables, and even then it may warn
    // only once.
    Loc().SelectLocale(1);
    EXPECT_EQ(Loc().Get("Words", "nowhere"), "#missing:nowhere#");
    EXPECT_EQ(Loc().Get("Words", "nowhere"), "#missing:nowhere#");
    int warnings = 0;
    // Counts only the lines that quote this key, so other warnings do not disturb the result.
    for (const auto& line : t.app.Log().Texts(engine::LogLevel::Warning))
        warnings += line.find("\"nowhere\"") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    // A value that is not a text is skipped with a warning, and then reads as missing.
    EXPECT_EQ(Loc().Get("Words", "number"), "#missing:number#");
    EXPECT_TRUE(t.app.Log().ContainsPrefix("Localization: "));
}

TEST_F(LocalizationTest, MissingOrBrokenTableFilesGiveMarkersAndErrors) {
    Write("Broken.en.json", "{ not json");
    EXPECT_EQ(Loc().Get("Broken", "both"), "#missing:both#");
    EXPECT_EQ(Loc().Get("NoSuchTable", "both"), "#missing:both#");
    // Joined to the folder as it stands, this name would lead back to the existing Words files.
    // Getting the marker shows that it is refused as a table name.
    EXPECT_EQ(Loc().Get("../Localization/Words", "both"), "#missing:both#");  // not a path
    // At least one error for each of the three names. The lower bound leaves room for a line per
    // locale file.
    EXPECT_GE(t.app.Log().Texts(engine::LogLevel::Error).size(), 3u);
}

TEST_F(LocalizationTest, SelectLocaleOutOfRangeWarnsAndKeepsTheCurrentOne) {
    // Starts from Russian, so that a fall back to index 0 could not pass for keeping the current
    // locale.
    Loc().SelectLocale(1);
    const auto revision = Loc().SelectionRevision();
    // One past the end of the two locales, a negative index, and one far outside.
    for (int bad : {2, -1, 100}) {
        Loc().SelectLocale(bad);
        EXPECT_EQ(Loc().SelectedIndex(), 1) << bad;
    }
    // The revision may move only on a real change, so code that compares it does not refresh for a
    // refused selection.
    EXPECT_EQ(Loc().SelectionRevision(), revision);
    EXPECT_TRUE(t.app.Log().ContainsPrefix("Localization: no locale at index 2"));
    Loc().SelectLocale(0);
    EXPECT_GT(Loc().SelectionRevision(), revision);
}

// The first application is destroyed before the second is made. A selection kept in static data
// would carry over and give index 1.
TEST(LocalizationProcessTest, TheSelectedLocaleLivesInTheApplication) {
    {
        testing_support::TestApp first;
        first.app.Get<Localization>().SelectLocale(1);
        EXPECT_EQ(first.app.Get<Localization>().SelectedLocale().code, "ru");
    }
    testing_support::TestApp second;
    EXPECT_EQ(second.app.Get<Localization>().SelectedIndex(), 0);
}

// The shipped table: both locales hold the same keys, and no text is empty.
TEST(ShippedStringTableTest, EnglishAndRussianHoldTheSameKeys) {
    // Reads the files directly, without the fallback that would hide a key missing in Russian. A
    // file that cannot be opened makes parse throw, which fails the test.
    auto read = [](const char* code) {
        std::ifstream in(std::filesystem::path(CINECUBE_ASSETS_DIR) / "Localization" /
                         (std::string("UI_Text.") + code + ".json"));
        return nlohmann::json::parse(in);
    };
    const auto en = read("en");
    const auto ru = read("ru");
    ASSERT_TRUE(en.is_object());
    // A lower bound, so that nearly empty tables cannot pass just because the loops below have
    // little to check.
    EXPECT_GT(en.size(), 40u);
    for (const auto& [key, value] : en.items()) {
        EXPECT_TRUE(ru.contains(key)) << key;
        EXPECT_FALSE(value.get<std::string>().empty()) << key;
    }
    // The opposite direction: the loop above finds keys missing in Russian, this one finds keys
    // that only Russian has.
    for (const auto& [key, value] : ru.items()) {
        EXPECT_TRUE(en.contains(key)) << key;
        EXPECT_FALSE(value.get<std::string>().empty()) << key;
    }
    for (const char* key : {"you.guessed", "keep.it.up"}) {
        EXPECT_NE(en[key].get<std::string>().find("<score>"), std::string::npos) << key;
        EXPECT_NE(ru[key].get<std::string>().find("<score>"), std::string::npos) << key;
    }
    for (const char* key :
         {"congratulations.you.ranked.all.time.top", "congratulations.you.ranked.today.top"}) {
        // Pointers avoid copying the tables. Two keys, two tables and three placeholders make
        // twelve checks, so a translation that drops one placeholder is named in the output.
        for (const auto* table : {&en, &ru}) {
            const auto text = (*table)[key].get<std::string>();
            for (const char* ph : {"<rank>", "<playerscount>", "<score>"})
                EXPECT_NE(text.find(ph), std::string::npos) << key << " " << ph;
        }
    }
}

TEST(ShippedStringTableTest, RussianLookupThroughTheModule) {
    testing_support::TestApp t;
    auto& loc = t.app.Get<Localization>();
    EXPECT_EQ(loc.Get("UI_Text", "hello"), "Hello");
    loc.SelectLocale(1);
    EXPECT_EQ(loc.Get("UI_Text", "hello"), "Привет");
    // Reading the shipped tables in both locales must not log a single error.
    EXPECT_TRUE(t.app.Log().Texts(engine::LogLevel::Error).empty());
}

}  // namespace
