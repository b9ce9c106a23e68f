/*
 * Feeds marked-up strings to the rich text parser and compares the runs it returns, each a piece
 * of text with one style. A table covers the tag rules: known tags change the style of what
 * follows, while unknown or malformed ones stay in the text as written. Separate tests cover
 * markup switched off, input that leaves no text, and the colour parser on its own.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using namespace engine;

namespace {

// The style outside any tag; expected runs that carry it show that a closed tag restored the
// original look.
const TextStyle kBase{false, Color::Black(), 36};

TextStyle Styled(bool bold, Color color, float size) {
    return {bold, color, size};
}

struct Case {
    const char* name;
    const char* text;
    std::vector<TextRun> expected;
};

// Hex channels are bytes divided by 255: B0 is 176, hence 176 / 255.
const Color kGreenB0{0, 176 / 255.0f, 0, 1};
const Color kRed{1, 0, 0, 1};

// Neighbouring text of one style forms one run, so a rejected tag joins the words around it
// instead of splitting them. Closing a tag ends that tag alone: in "<b><color=red>x</b>y</color>z"
// the y loses bold but stays red. A tag left open lasts to the end of the text, and "</b=1>" does
// not count as a closing tag, so its own characters come out bold.
const Case kCases[] = {
    {"plain", "hello", {{"hello", kBase}}},
    {"bold", "<b>a</b>b", {{"a", Styled(true, Color::Black(), 36)}, {"b", kBase}}},
    {"hex colour", "<color=#00B000>7</color>", {{"7", Styled(false, kGreenB0, 36)}}},
    {"hex colour with alpha, left open",
     "<color=#FF000080>x",
     {{"x", Styled(false, {1, 0, 0, 128 / 255.0f}, 36)}}},
    {"named colour", "<color=red>r</color>.", {{"r", Styled(false, kRed, 36)}, {".", kBase}}},
    {"quoted named colour", "<color=\"black\">k</color>", {{"k", kBase}}},
    {"size", "<size=39>s</size>", {{"s", Styled(false, Color::Black(), 39)}}},
    {"line break", "a<br>b<br/>c", {{"a\nb\nc", kBase}}},
    {"nested heading",
     "<b><size=39><color=#00B000>Play</color></size></b>",
     {{"Play", Styled(true, kGreenB0, 39)}}},
    {"inner tag ends inside the outer one",
     "<b>x<color=red>y</color>z</b>",
     {{"x", Styled(true, Color::Black(), 36)},
      {"y", Styled(true, kRed, 36)},
      {"z", Styled(true, Color::Black(), 36)}}},
    {"crossed tags close cleanly",
     "<b><color=red>x</b>y</color>z",
     {{"x", Styled(true, kRed, 36)}, {"y", Styled(false, kRed, 36)}, {"z", kBase}}},
    {"upper-case tags", "<B>x</B>", {{"x", Styled(true, Color::Black(), 36)}}},
    {"unknown tag stays as text", "You are <rank>!", {{"You are <rank>!", kBase}}},
    {"malformed colour stays as text",
     "<color=#GG0000>x</color>",
     {{"<color=#GG0000>x</color>", kBase}}},
    {"unknown colour name stays as text", "<color=mauve>x", {{"<color=mauve>x", kBase}}},
    {"bad size stays as text", "<size=abc>x<size=-3>y", {{"<size=abc>x<size=-3>y", kBase}}},
    {"closing what is not open", "</b>x</size>", {{"</b>x</size>", kBase}}},
    {"lone angle brackets", "a < b > c, x<y", {{"a < b > c, x<y", kBase}}},
    {"angle bracket before a tag",
     "1<<b>2</b>",
     {{"1<", kBase}, {"2", Styled(true, Color::Black(), 36)}}},
    {"value on a closing tag", "<b>x</b=1>", {{"x</b=1>", Styled(true, Color::Black(), 36)}}},
};

TEST(RichTextTest, ParsesTagsAndKeepsWhatItDoesNotKnow) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto runs = ParseRichText(c.text, kBase, true);
        // Has to stop the test on a mismatch, because the loop indexes both lists by the same i.
        ASSERT_EQ(runs.size(), c.expected.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.expected[i].text) << "run " << i;
            EXPECT_EQ(runs[i].style.bold, c.expected[i].style.bold) << "run " << i;
            EXPECT_FLOAT_EQ(runs[i].style.size, c.expected[i].style.size) << "run " << i;
            // Channels may come from a division, so they are compared with a small tolerance
            // instead of exactly.
            EXPECT_NEAR(runs[i].style.color.r, c.expected[i].style.color.r, 1e-6) << "run " << i;
            EXPECT_NEAR(runs[i].style.color.g, c.expected[i].style.color.g, 1e-6) << "run " << i;
            EXPECT_NEAR(runs[i].style.color.b, c.expected[i].style.color.b, 1e-6) << "run " << i;
            EXPECT_NEAR(runs[i].style.color.a, c.expected[i].style.color.a, 1e-6) << "run " << i;
        }
    }
}

TEST(RichTextTest, MarkupOffShowsTheTextAsItIs) {
    // Differs from kBase in all three fields, so a parser that fell back to some default style
    // would be noticed.
    const TextStyle base{true, Color::White(), 20};
    const auto runs = ParseRichText("<b>Ann</b><br><color=red>", base, false);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "<b>Ann</b><br><color=red>");
    EXPECT_EQ(runs[0].style, base);
}

TEST(RichTextTest, EmptyTextHasNoRuns) {
    EXPECT_TRUE(ParseRichText("", kBase, true).empty());
    // Both tags are consumed and nothing stands between them, so no empty bold run may be left
    // behind.
    EXPECT_TRUE(ParseRichText("<b></b>", kBase, true).empty());
}

TEST(RichTextTest, NamedColours) {
    for (const char* name : {"black", "red", "green", "white", "yellow", "blue", "grey", "gray"}) {
        EXPECT_TRUE(ParseTextColor(name).has_value()) << name;
    }
    EXPECT_EQ(ParseTextColor("black"), Color::Black());
    EXPECT_EQ(ParseTextColor("#FFFFFF"), Color::White());
    // The three-digit short form is refused, not widened to six digits.
    EXPECT_FALSE(ParseTextColor("#FFF").has_value());
    EXPECT_FALSE(ParseTextColor("").has_value());
}

}  // namespace
