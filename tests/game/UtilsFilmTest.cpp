/*
 * Checks how a quiz turn is assembled from a flat list of file paths. GetFilm draws one frame,
 * takes the film folder from its path, finds a poster line for the stored language and derives the
 * title. GetFilmOtions then draws wrong options from all frames to make four, and swaps the
 * correct one into a drawn place. Both use the same random source, so a script lists its values in
 * that order: frame, candidates, place. The recorded ranges show how many draws were made and from
 * how many entries.
 */
#include "UtilsFilm.h"

#include <gtest/gtest.h>

#include "CatalogueFixture.h"

namespace {

using catalogue_testing::CatalogueFixture;
using catalogue_testing::ScriptedRandom;
using engine::LogLevel;
using Lines = std::vector<std::string>;

struct Film {
    std::string folder, english, russian;
};

class UtilsFilmTest : public ::testing::Test, public CatalogueFixture {
protected:
    Lines all;     // the whole list
    Lines frames;  // its frames, one per film, in film order

    // A list with each film's English poster, Russian poster and one frame; the Russian title
    // files are written beside them (an empty Russian title writes none).
    void UseFilms(const std::vector<Film>& films) {
        // Starting from empty lists, the film at index i puts its lines at 3i, 3i + 1 and 3i + 2
        // of all and its frame at index i of frames, so scripted frame draws name films directly.
        for (const auto& f : films) {
            // No title file is written for English, because that title is cut out of the poster's
            // file name.
            all.push_back(f.folder + "\\en) " + f.english + ".jpg");
            all.push_back(f.folder + "\\ru) " + f.russian + ".jpg");
            if (!f.russian.empty())
                Write(f.folder + "\\ru) " + f.russian + ".txt", f.russian + "\n");
            all.push_back(f.folder + "\\frame.jpg");
            frames.push_back(all.back());
        }
    }

    static Lines Names(const std::vector<FilmOtion>& options) {
        Lines names;
        for (const auto& o : options)
            names.push_back(o.name);
        return names;
    }
};

TEST_F(UtilsFilmTest, CorrectOptionFollowsTheFolderPosterAndTitleRules) {
    struct Case {
        const char* what;
        Lines list;
        std::string frame, name, poster;
    };
    // The frame's folder name is searched for as plain text in the list lines, in list order. For
    // Cat\Up\1.jpg the folder is Up, which also occurs in Upside, so whichever poster stands first
    // is taken.
    const Case cases[] = {
        {"folder is the second-to-last part",
         {"B\\en) Bee.jpg"},
         "A\\B\\C.jpg",
         "Bee",
         "B\\en) Bee.jpg"},
        {"first match wins: Upside before Up",
         {"Cat\\Upside\\en) Upside Down.jpg", "Cat\\Up\\en) Up.jpg"},
         "Cat\\Up\\1.jpg",
         "Upside Down",
         "Cat\\Upside\\en) Upside Down.jpg"},
        {"first match wins: Up before Upside",
         {"Cat\\Up\\en) Up.jpg", "Cat\\Upside\\en) Upside Down.jpg"},
         "Cat\\Up\\1.jpg",
         "Up",
         "Cat\\Up\\en) Up.jpg"},
        {"a Russian poster is skipped in English",
         {"A\\Up\\ru) Вверх.jpg", "A\\Up\\en) Up.jpg"},
         "A\\Up\\1.jpg",
         "Up",
         "A\\Up\\en) Up.jpg"},
        {"the folder name may sit anywhere in the line",
         {"posters\\en) Night Train.jpg"},
         "a\\Night\\f.jpg",
         "Night Train",
         "posters\\en) Night Train.jpg"},
        {"every marker in the name is removed",
         {"X\\N\\en) Night en) Train.jpg.jpg"},
         "X\\N\\f.jpg",
         "Night Train",
         "X\\N\\en) Night en) Train.jpg.jpg"},
        {"a carriage return stays in the title",
         {"A\\Up\\en) Up.jpg\r"},
         "A\\Up\\1.jpg\r",
         "Up\r",
         "A\\Up\\en) Up.jpg\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Lines list = c.list;
        list.push_back(c.frame);
        ScriptedRandom random({0});
        const auto film = UtilsFilm::GetFilm(random, list, {c.frame});
        ASSERT_EQ(film.size(), 1u);
        EXPECT_EQ(film[0], (FilmOtion{c.name, c.poster, c.frame}));
    }
}

TEST_F(UtilsFilmTest, LanguageComesStraightFromTheStoreWithoutWritingIt) {
    Write("A\\Up\\ru) Вверх.txt", "  Вверх \r\n");
    const Lines list{"A\\Up\\en) Up.jpg", "A\\Up\\ru) Вверх.jpg", "A\\Up\\1.jpg"};
    struct Case {
        std::optional<int> stored;
        std::string name, poster;
    };
    // No stored value and 0 mean English, and the other values tried, 1, 7 and -1, mean Russian.
    // The case without a value has to come first, since later cases leave one in the store.
    const Case cases[] = {{std::nullopt, "Up", list[0]},
                          {0, "Up", list[0]},
                          {1, "Вверх", list[1]},
                          {7, "Вверх", list[1]},
                          {-1, "Вверх", list[1]}};
    auto& store = t.app.Get<engine::PreferenceStore>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "missing");
        if (c.stored)
            SetLocalization(*c.stored);
        ScriptedRandom random({0});
        const auto film = UtilsFilm::GetFilm(random, list, {list[2]});
        ASSERT_EQ(film.size(), 1u);
        EXPECT_EQ(film[0].name, c.name);
        EXPECT_EQ(film[0].posterUrl, c.poster);
        // Reading the language must not store a default: the key exists just when a case has
        // written it.
        EXPECT_EQ(store.HasKey("Localization"), c.stored.has_value());
    }
}

TEST_F(UtilsFilmTest, ContainmentRejectsOnlyCandidatesInsideAListedTitle) {
    UseFilms({{"F1", "Night Train", "a"},
              {"F2", "Day", "b"},
              {"F3", "Night", "c"},
              {"F4", "Night Train Two", "d"},
              {"F5", "day", "e"}});
    // Frame draws: Night Train (correct), then Day accepted, Night rejected (inside Night
    // Train), Day rejected (equal), Night Train rejected, Night Train Two accepted (it contains
    // a listed title, not the other way round), day accepted (case counts); place 0.
    ScriptedRandom random({0, 1, 2, 1, 0, 3, 4, 0});
    auto options = UtilsFilm::GetFilm(random, all, frames);
    UtilsFilm::GetFilmOtions(random, options, all, frames);
    EXPECT_EQ(Names(options), (Lines{"Night Train", "Day", "Night Train Two", "day"}));
    // One frame draw and six candidates give seven draws from 5 frames, rejected candidates
    // included, then one draw among 4 places.
    EXPECT_EQ(random.ranges, (std::vector<int>{5, 5, 5, 5, 5, 5, 5, 4}));
    EXPECT_EQ(options[0].screenUrl, frames[0]);
    // A set screenUrl marks the correct option; wrong options carry a poster but no frame.
    for (std::size_t i = 1; i < options.size(); ++i)
        EXPECT_FALSE(options[i].screenUrl);
    EXPECT_EQ(options[1].posterUrl, "F2\\en) Day.jpg");
}

TEST_F(UtilsFilmTest, DrawOrderAndThePlaceOfTheCorrectOption) {
    UseFilms({{"F1", "Amber", "a"},
              {"F2", "Brass", "b"},
              {"F3", "Cobalt", "c"},
              {"F4", "Dust", "d"},
              {"F5", "Echo", "e"}});
    const Lines fromList{frames[4], frames[0], frames[1]};  // the quiz's list of unseen frames
    struct Case {
        int place;
        Lines names;
    };
    // The correct option is swapped, not inserted: with place 2, Cobalt moves to the front and
    // Amber takes its place, while Brass and Dust stay.
    const Case cases[] = {{0, {"Amber", "Brass", "Cobalt", "Dust"}},
                          {1, {"Brass", "Amber", "Cobalt", "Dust"}},
                          {2, {"Cobalt", "Brass", "Amber", "Dust"}},
                          {3, {"Dust", "Brass", "Cobalt", "Amber"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        // The first 1 picks frames[0] from fromList, and the next 1 picks Brass from all frames,
        // so the two draws must index different lists.
        ScriptedRandom random({1, 1, 2, 3, c.place});
        auto options = UtilsFilm::GetFilm(random, all, fromList);
        UtilsFilm::GetFilmOtions(random, options, all, frames);
        EXPECT_EQ(Names(options), c.names);
        EXPECT_EQ(options[static_cast<std::size_t>(c.place)].screenUrl, frames[0]);
        // One draw from the given frames, one per candidate from all frames, one place draw.
        EXPECT_EQ(random.ranges, (std::vector<int>{3, 5, 5, 5, 4}));
    }
}

TEST_F(UtilsFilmTest, EmptyCorrectTitleRejectsOnlyEmptyCandidates) {
    UseFilms({{"F1", "Amber", ""},
              {"F2", "Brass", "Латунь"},
              {"F3", "Cobalt", "Кобальт"},
              {"F4", "Dust", "Пыль"}});
    SetLocalization(1);
    // The first film is drawn and its title is empty. Candidate 0 repeats it and is rejected,
    // since an empty text lies inside every text; 1, 2 and 3 pass because an empty title contains
    // none of theirs. Hence six draws: one frame, four candidates and one place.
    ScriptedRandom random({0, 1, 0, 2, 3, 0});
    auto options = UtilsFilm::GetFilm(random, all, frames);
    EXPECT_TRUE(LoggedPrefix("ReadTxtFile: title file not found: F1\\ru) .txt"));
    UtilsFilm::GetFilmOtions(random, options, all, frames);
    EXPECT_EQ(Names(options), (Lines{"", "Латунь", "Кобальт", "Пыль"}));
    EXPECT_EQ(options[0].posterUrl, "F1\\ru) .jpg");
    EXPECT_EQ(random.ranges.size(), 6u);
}

// What this game does when the catalogue breaks its rules.

TEST_F(UtilsFilmTest, NoFramesGiveNoFilmAndNoDraw) {
    UseFilms({{"F1", "Amber", "a"}});
    ScriptedRandom random({});
    EXPECT_TRUE(UtilsFilm::GetFilm(random, all, {}).empty());
    EXPECT_TRUE(LoggedPrefix("GetFilm: there are no frames to draw from"));

    std::vector<FilmOtion> none;
    // Without a correct option in the vector, the call leaves it empty instead of filling it with
    // wrong ones.
    UtilsFilm::GetFilmOtions(random, none, all, frames);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(LoggedPrefix("GetFilmOtions: there is no correct option"));
    EXPECT_TRUE(random.ranges.empty());
}

TEST_F(UtilsFilmTest, FrameWithoutAFilmFolderHasNoTitleAndIsNeverAWrongOption) {
    UseFilms(
        {{"F1", "Amber", "a"}, {"F2", "Brass", "b"}, {"F3", "Cobalt", "c"}, {"F4", "Dust", "d"}});
    // In all three paths the part before the file name is absent or empty. An empty folder name
    // would be found in every line and would pick up the first poster of the list, so such a frame
    // must not reach the search.
    for (const std::string loose : {"loose.jpg", "\\loose.jpg", "A\\\\loose.jpg"}) {
        SCOPED_TRACE(loose);
        t.app.Log().ClearCapture();
        Lines list = all;
        list.push_back(loose);
        ScriptedRandom random({0});
        const auto film = UtilsFilm::GetFilm(random, list, {loose});
        ASSERT_EQ(film.size(), 1u);
        EXPECT_EQ(film[0], (FilmOtion{"", "", loose}));
        EXPECT_TRUE(Logged("GetFilm: the frame " + loose + " has no film folder"));

        Lines withLoose = frames;
        withLoose.push_back(loose);
        // Index 4 is the loose frame. It is drawn twice and rejected both times, because its empty
        // title lies inside a listed one.
        ScriptedRandom more({0, 4, 1, 4, 2, 3, 0});
        auto options = UtilsFilm::GetFilm(more, list, withLoose);
        UtilsFilm::GetFilmOtions(more, options, list, withLoose);
        EXPECT_EQ(Names(options), (Lines{"Amber", "Brass", "Cobalt", "Dust"}));
    }
}

TEST_F(UtilsFilmTest, MissingPosterInTheLanguageFallsBackToTheOtherOne) {
    const Lines list{"F1\\en) Amber.jpg", "F1\\1.jpg", "F2\\ru) Янтарь.jpg", "F2\\1.jpg",
                     "F3\\1.jpg"};
    Write("F2\\ru) Янтарь.txt", "Янтарь");
    struct Case {
        int localization;
        std::string frame;
        FilmOtion expected;
        LogLevel level;
    };
    // F1 has just an English poster and F2 just a Russian one, so asking for the other language
    // uses what is there and logs a warning. F3 has neither and yields an option with its frame
    // alone, logged as an error.
    const Case cases[] = {
        {1, "F1\\1.jpg", {"Amber", "F1\\en) Amber.jpg", "F1\\1.jpg"}, LogLevel::Warning},
        {0, "F2\\1.jpg", {"Янтарь", "F2\\ru) Янтарь.jpg", "F2\\1.jpg"}, LogLevel::Warning},
        {0, "F3\\1.jpg", {"", "", "F3\\1.jpg"}, LogLevel::Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        t.app.Log().ClearCapture();
        SetLocalization(c.localization);
        ScriptedRandom random({0});
        const auto film = UtilsFilm::GetFilm(random, list, {c.frame});
        ASSERT_EQ(film.size(), 1u);
        EXPECT_EQ(film[0], c.expected);
        EXPECT_EQ(Count(c.level), 1u);
        EXPECT_NE(t.app.Log().Texts(c.level)[0].find("GetFilm: the film folder"),
                  std::string::npos);
    }
}

TEST_F(UtilsFilmTest, TooFewDistinctTitlesAreMadeUpToFourWithBlankOptions) {
    UseFilms({{"F1", "Amber", "a"}, {"F2", "Brass", "b"}});
    // Every later candidate repeats a listed film; the loop stops at the limit and blank wrong
    // options fill the turn, so the quiz always has four buttons to label.
    ScriptedRandom random({0, 1});
    auto options = UtilsFilm::GetFilm(random, all, frames);
    UtilsFilm::GetFilmOtions(random, options, all, frames);
    EXPECT_EQ(Names(options), (Lines{"Amber", "Brass", "", ""}));
    for (std::size_t i = 2; i < options.size(); ++i)
        EXPECT_EQ(options[i], (FilmOtion{"", "", std::nullopt}));
    // Frame draw, 1000 candidates and place draw make 1002. The accepted Brass counts towards the
    // limit too.
    ASSERT_EQ(random.ranges.size(), 1u + UtilsFilm::kCandidateLimit + 1u);
    EXPECT_EQ(random.ranges.back(), 4);  // the place is drawn among four places as always
    EXPECT_TRUE(
        LoggedPrefix("GetFilmOtions: only 1 acceptable wrong options after 1000 candidates"));

    t.app.Log().ClearCapture();
    ScriptedRandom alone({0, 2});
    auto single = UtilsFilm::GetFilm(alone, all, frames);
    // With no frames to draw candidates from, no candidate is drawn at all: the two draws are the
    // frame from 2 and the place from 4. Place 2 then swaps Amber with a blank.
    UtilsFilm::GetFilmOtions(alone, single, all, {});
    EXPECT_EQ(Names(single), (Lines{"", "", "Amber", ""}));
    EXPECT_EQ(single[2].screenUrl, frames[0]);
    EXPECT_EQ(alone.ranges, (std::vector<int>{2, 4}));
    EXPECT_EQ(Count(LogLevel::Warning), 1u);
}

}  // namespace
