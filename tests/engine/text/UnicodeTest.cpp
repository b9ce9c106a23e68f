/*
 * Checks the Unicode helpers mostly with tables of inputs and expected results: conversion between
 * UTF-8 and UTF-16, lengths, character classes, blank texts and raising the first letter. The
 * helpers are free functions, and most tests call them with no application at all. One is created
 * only where the log or the selected locale takes part, and it has to exist before the call.
 */
#include "engine/text/Unicode.h"

#include <gtest/gtest.h>

#include "engine/text/Localization.h"
#include "support/TestApp.h"

namespace {

namespace u = engine::unicode;

TEST(UnicodeTest, Utf8AndUtf16RoundTrip) {
    // Covers the empty text and characters of one, two, three and four bytes in UTF-8. The emoji
    // also needs a surrogate pair in UTF-16.
    for (const std::string text : {"", "Brave", "Кинолюб", "日本", "a😀b", "ß"}) {
        EXPECT_EQ(u::ToUtf8(u::ToUtf16(text)), text) << text;
    }
    // Compares with a known UTF-16 text, because a round trip would also succeed if both
    // directions shared the same mistake.
    EXPECT_EQ(u::ToUtf16("Жa"), std::u16string(u"Жa"));
}

TEST(UnicodeTest, Utf16LengthCountsCodeUnits) {
    struct Case {
        const char* text;
        std::size_t units;
    };
    // The emoji takes four bytes in UTF-8 but two UTF-16 units, so with a letter on each side the
    // length is 1 + 2 + 1 = 4.
    const Case cases[] = {
        {"", 0}, {"Brave", 5}, {"Кинолюб", 7}, {"😀", 2}, {"a😀b", 4}, {"é", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u::Utf16Length(c.text), c.units) << c.text;
}

TEST(UnicodeTest, InvalidInputIsReplacedAndLogged) {
    testing_support::TestApp t;
    // The literal is split because a hex escape takes every hex digit that follows, and the b
    // would become part of it.
    EXPECT_EQ(u::ToUtf16("a\xff"
                         "b"),
              std::u16string(u"a\uFFFDb"));
    // A high surrogate followed directly by the terminator, so it has no second half to pair with.
    const char16_t lone[] = {u'x', 0xD800, 0};
    // The three bytes are U+FFFD, the replacement character, in UTF-8.
    EXPECT_EQ(u::ToUtf8(lone), "x\xEF\xBF\xBD");
    EXPECT_TRUE(t.app.Log().ContainsPrefix("ToUtf16: invalid UTF-8"));
    EXPECT_TRUE(t.app.Log().ContainsPrefix("ToUtf8: lone UTF-16 surrogate"));
}

TEST(UnicodeTest, LettersAndDigitsByCategoryInAnyScript) {
    struct Case {
        // Wide enough for characters beyond 16 bits and for 0x110000, one past the last code
        // point, which must be neither letter nor digit.
        char32_t c;
        bool letter;
        bool digit;
    };
    const Case cases[] = {
        {U'a', true, false},      {U'Z', true, false},  {U'ж', true, false},  {U'Ё', true, false},
        {U'ß', true, false},      {U'日', true, false}, {U'0', false, true},  {U'9', false, true},
        {U'٣', false, true},  // Arabic-Indic three
        {U' ', false, false},     {U'_', false, false}, {U'-', false, false}, {U'(', false, false},
        {U'😀', false, false},     {U'²', false, false},  // superscript two is No, not Nd
        {0x110000, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(u::IsLetter(c.c), c.letter) << static_cast<unsigned>(c.c);
        EXPECT_EQ(u::IsDigit(c.c), c.digit) << static_cast<unsigned>(c.c);
    }
    // The same questions asked with single UTF-16 units, where half a pair says nothing about the
    // whole character.
    EXPECT_TRUE(u::IsLetter(u'й'));
    EXPECT_TRUE(u::IsDigit(u'7'));
    EXPECT_FALSE(u::IsLetter(static_cast<char16_t>(0xD83D)));  // half of a surrogate pair
}

TEST(UnicodeTest, BlankMeansOnlyUnicodeWhiteSpace) {
    struct Case {
        const char* text;
        bool blank;
    };
    // The empty text is blank because nothing in it is other than white space. The last case
    // differs from the no-break space above: U+00A0 is two bytes in UTF-8, and A0 alone is
    // invalid.
    const Case cases[] = {
        {"", true},
        {" \t\r\n\v\f", true},
        {"\u00A0\u2003\u3000", true},  // no-break, em and ideographic spaces
        {"\u2028\u0085", true},        // line separator, next line
        {"\u200B", false},             // zero-width space: not white space
        {" x ", false},
        {" \xA0", false},  // a stray byte is not white space
    };
    for (const auto& c : cases)
        EXPECT_EQ(u::IsBlank(c.text), c.blank) << testing::PrintToString(c.text);
}

TEST(UnicodeTest, UpperFirstChangesOnlyTheFirstCharacter) {
    struct Case {
        const char* in;
        const char* locale;
        const char* out;
    };
    const Case cases[] = {
        {"", "en", ""},
        {"a", "en", "A"},
        {"mcFly", "en", "McFly"},
        {"brave lion", "en", "Brave lion"},
        {"ёжик", "ru", "Ёжик"},
        {"Already", "en", "Already"},
        {"1abc", "en", "1abc"},
        {"istanbul", "en", "Istanbul"},
        {"istanbul", "tr", "İstanbul"},  // the culture's rules, not a fixed table
    };
    for (const auto& c : cases)
        EXPECT_EQ(u::UpperFirst(c.in, c.locale), c.out) << c.in;
}

TEST(UnicodeTest, UpperFirstFollowsTheSelectedLocale) {
    testing_support::TestApp t;
    // Called without a locale, before one has been selected, so English is in effect.
    EXPECT_EQ(u::UpperFirst("кино"), "Кино");
    t.app.Get<engine::Localization>().SelectLocale(1);
    EXPECT_EQ(t.app.Get<engine::Localization>().SelectedLocale().icuName, "ru");
    // The capital is the same under both locales, and Latin text is still raised while Russian is
    // selected.
    EXPECT_EQ(u::UpperFirst("кино"), "Кино");
    EXPECT_EQ(u::UpperFirst("film"), "Film");
}

}  // namespace
