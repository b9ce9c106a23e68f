/*
 * Checks the text helpers that turn a name and a number, or a player name such as
 * "Brave(12)#4821", into the forms used for storing and for display. The tests walk tables of
 * cases that include absent values as well as empty ones. A TestApp is set up in the tests that
 * select a locale or read the log, because the lines logged by a helper are part of what is
 * checked.
 */
#include "Utils.h"

#include <gtest/gtest.h>

#include "engine/text/Localization.h"
#include "support/TestApp.h"

namespace {

using Opt = std::optional<std::string>;

TEST(UtilsTest, CamelCaseUpperCasesOnlyTheFirstCharacter) {
    testing_support::TestApp t;
    struct Case {
        Opt in;
        Opt out;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt}, {"", ""},         {"a", "A"},           {"mcFly", "McFly"},
        {"bRAVE", "BRAVE"},           {"ёлка", "Ёлка"}, {"9lives", "9lives"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utils::CamelCase(c.in), c.out) << c.in.value_or("<null>");
    // Repeated with the other locale selected: the Cyrillic letter, two bytes in UTF-8, has to be
    // upper-cased whichever language is chosen.
    t.app.Get<engine::Localization>().SelectLocale(1);
    EXPECT_EQ(Utils::CamelCase(Opt("жук")), Opt("Жук"));
}

TEST(UtilsTest, ServiceAndDisplayForms) {
    struct Case {
        Opt name;
        Opt number;
        std::string service;
        std::string display;
    };
    const Case cases[] = {
        {"Brave", "12", "Brave(12)", "Brave (12)"}, {"", "", "()", " ()"},
        {std::nullopt, std::nullopt, "()", " ()"},  {"Brave", std::nullopt, "Brave()", "Brave ()"},
        {std::nullopt, "3", "(3)", " (3)"},
    };
    // An absent part counts as empty text and the parentheses stay: no name and "3" give "(3)",
    // and " (3)" with its leading blank for display.
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::Username(c.name, c.number), c.service);
        EXPECT_EQ(Utils::UsernameDisplay(c.name, c.number), c.display);
    }
}

TEST(UtilsTest, PlayerNameToUsernameCutsAtTheFirstHashAndLogsEveryCall) {
    testing_support::TestApp t;
    struct Case {
        Opt playerName;
        std::string username;
    };
    const Case cases[] = {
        {"Brave(12)#4821", "Brave(12)"},
        {"Brave(12)", "Brave(12)"},
        {"#4821", ""},
        {"a#b#c", "a"},
        {"", ""},
        {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        // Cleared before each call, so the comparison below demands exactly one line per call,
        // also for empty and absent names.
        t.app.Log().ClearCapture();
        EXPECT_EQ(Utils::PlayerNameToUsername(c.playerName), c.username);
        EXPECT_EQ(t.app.Log().Texts(),
                  std::vector<std::string>{"222 PlayerNameToUsername: " + c.username});
    }
}

TEST(UtilsTest, UsernameToDisplayNameInsertsABlankBeforeEveryParenthesis) {
    struct Case {
        Opt username;
        std::string display;
    };
    const Case cases[] = {
        {"Brave(12)", "Brave (12)"},
        {"a(b)(c)", "a (b) (c)"},
        {"Brave (12)", "Brave  (12)"},
        {"(1)", " (1)"},
        {"Plain", "Plain"},
        {"", ""},
        {std::nullopt, ""},
    };
    // A blank is added even where one stands already, so "Brave (12)" comes out with two.
    for (const auto& c : cases)
        EXPECT_EQ(Utils::UsernameToDisplayName(c.username), c.display);
}

TEST(UtilsTest, PlayerNameToDisplayName) {
    testing_support::TestApp t;
    EXPECT_EQ(Utils::PlayerNameToDisplayName(Opt("Brave(12)#4821")), "Brave (12)");
    EXPECT_EQ(Utils::PlayerNameToDisplayName(std::nullopt), "");
    EXPECT_TRUE(t.app.Log().Contains("222 PlayerNameToUsername: Brave(12)"));
    EXPECT_TRUE(t.app.Log().Contains("222 PlayerNameToUsername: "));
}

}  // namespace
