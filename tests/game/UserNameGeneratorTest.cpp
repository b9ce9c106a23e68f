/*
 * Checks that a user name is built from two bounded draws, an adjective index and then a name
 * index, joined in camel case. Scripted draws replace chance, so a chosen pair of indices yields a
 * known name, and the recorded bounds reveal the order and number of draws. The word lists are
 * pinned by size and position, and every pair is then generated to hold the length and letter
 * limits.
 */
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "UserNameGenerator.h"
#include "engine/text/Unicode.h"
#include "support/TestApp.h"

namespace {

// Answers scripted values and records the bound of every draw.
class ScriptedRandom : public engine::Random {
public:
    explicit ScriptedRandom(std::deque<int> values) : values_(std::move(values)) {}
    // Serves the script strictly in call order and does not check a value against n. Calling
    // front() on an empty deque is undefined behaviour, so a script needs one value for each draw
    // the tested code makes.
    int Next(int n) override {
        bounds.push_back(n);
        const int v = values_.front();
        values_.pop_front();
        return v;
    }
    std::vector<int> bounds;

private:
    std::deque<int> values_;
};

struct UserNameGeneratorTest : ::testing::Test {
    testing_support::TestApp t;  // CamelCase follows the selected locale
};

TEST_F(UserNameGeneratorTest, TheAdjectiveIsDrawnFirstThenTheName) {
    const struct {
        int adjective, name;
        const char* expected;
    } cases[] = {
        {0, 30, "CharismaticMcClane"},      {93, 86, "BronzeFilmNerd"},  {42, 23, "BigAsh"},
        {5, 70, "ManipulativeRockatansky"}, {0, 72, "CharismaticMcFly"}, {63, 81, "RedMovieGeek"},
    };
    for (const auto& c : cases) {
        ScriptedRandom random({c.adjective, c.name});
        EXPECT_EQ(UserNameGenerator::Generate(random), c.expected);
        // The lists differ in size, so swapped draws would record {87, 94}, and a third draw would
        // lengthen the vector.
        EXPECT_EQ(random.bounds, (std::vector<int>{94, 87})) << c.expected;
    }
}

TEST_F(UserNameGeneratorTest, TheListsHoldTheirWordsInOrder) {
    const auto& a = UserNameGenerator::Adjectives;
    const auto& n = UserNameGenerator::Names;
    ASSERT_EQ(a.size(), 94u);
    ASSERT_EQ(n.size(), 87u);
    // Spot checks at the start of each row of ten, and the ends.
    const std::vector<std::pair<int, std::string>> adjectives{
        {0, "charismatic"}, {10, "resourceful"}, {20, "brooding"}, {30, "hero"},
        {40, "tall"},       {50, "cool"},        {60, "rugged"},   {70, "brown"},
        {80, "magenta"},    {90, "olive"},       {93, "bronze"},   {53, "intimidating"}};
    for (const auto& [i, word] : adjectives)
        EXPECT_EQ(a[static_cast<std::size_t>(i)], word) << i;
    const std::vector<std::pair<int, std::string>> names{
        {0, "Neo"},       {10, "Bilbo"},    {20, "Terminator"},  {30, "McClane"},  {37, "McClane"},
        {40, "Balboa"},   {50, "Furiosa"},  {60, "Predator"},    {62, "Voorhees"}, {77, "Voorhees"},
        {80, "FilmGeek"}, {84, "FilmGeek"}, {85, "MovieAddict"}, {86, "FilmNerd"}};
    for (const auto& [i, word] : names)
        EXPECT_EQ(n[static_cast<std::size_t>(i)], word) << i;
    EXPECT_EQ(std::set<std::string>(a.begin(), a.end()).size(), 94u);
    // McClane, Voorhees and FilmGeek each fill two places, so 87 entries give 87 - 3 = 84 distinct
    // ones.
    EXPECT_EQ(std::set<std::string>(n.begin(), n.end()).size(), 84u) << "three words twice";
}

TEST_F(UserNameGeneratorTest, EveryNameIsLettersOnlyWithACapitalAndFitsTheNameRule) {
    std::size_t shortest = 100, longest = 0;
    for (int i = 0; i < 94; ++i) {
        for (int j = 0; j < 87; ++j) {
            ScriptedRandom random({i, j});
            const std::u16string name =
                engine::unicode::ToUtf16(UserNameGenerator::Generate(random));
            ASSERT_FALSE(name.empty());
            EXPECT_TRUE(name[0] >= u'A' && name[0] <= u'Z') << i << " " << j;
            for (char16_t c : name)
                ASSERT_TRUE(engine::unicode::IsLetter(c)) << i << " " << j;
            shortest = std::min(shortest, name.size());
            longest = std::max(longest, name.size());
        }
    }
    // BigAsh reaches the lower end with 3 + 3 letters, and ManipulativeRockatansky the upper with
    // 12 + 11.
    EXPECT_EQ(shortest, 6u);
    EXPECT_EQ(longest, 23u);
}

}  // namespace
