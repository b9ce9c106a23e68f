// The catalogue the build generates keeps the promises the quiz relies on.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "UtilsFile.h"
#include "UtilsFilm.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/ImageDecoder.h"
#include "support/TestApp.h"

namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A path like Film\a.jpg gives Film. A line without a backslash gives an empty string.
std::string FolderOf(const std::string& path) {
    const auto slash = path.find('\\');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

class SampleCatalogueTest : public ::testing::Test {
protected:
    testing_support::TestApp t;
    // Members are initialised in order of declaration, so t has to stay above this one for the app
    // to be there when the list is read.
    std::vector<std::string> all = UtilsFile::ReadAllFiles();
    std::vector<std::string> frames, popular, posters;

    // Sorts the list once for every test. A line with a language mark is a poster and any other
    // line a frame; frames marked as level 1 go into popular as well, so popular is a subset of
    // frames.
    void SetUp() override {
        for (const auto& line : all) {
            if (Has(line, "en)") || Has(line, "ru)")) {
                posters.push_back(line);
            } else {
                frames.push_back(line);
                if (Has(line, "[level_1]"))
                    popular.push_back(line);
            }
        }
    }
};

TEST_F(SampleCatalogueTest, ListEndsEveryLineWithALineFeedAlone) {
    std::ifstream in(t.app.Options().filmsDir / "AllFiles.txt", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // The last line needs its line feed too, and two in a row would mean an empty line.
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
}

TEST_F(SampleCatalogueTest, FilmsFramesAndPostersAreThereInNumber) {
    std::map<std::string, int> framesPerFilm;
    for (const auto& frame : frames)
        ++framesPerFilm[FolderOf(frame)];
    EXPECT_GE(framesPerFilm.size(), 60u);
    EXPECT_GE(popular.size(), 40u);
    for (const auto& [folder, count] : framesPerFilm) {
        SCOPED_TRACE(folder);
        EXPECT_GE(count, 2);
        EXPECT_LE(count, 4);
        int en = 0, ru = 0;
        for (const auto& poster : posters) {
            // A match at position 0 means that the path begins with this film's folder and
            // language mark; each such poster adds one to the count.
            en += poster.rfind(folder + "\\en) ", 0) == 0;
            ru += poster.rfind(folder + "\\ru) ", 0) == 0;
        }
        EXPECT_EQ(en, 1);
        EXPECT_EQ(ru, 1);
    }
    // Each film with frames has its two posters by now, so an equal total leaves no poster in a
    // folder without frames.
    EXPECT_EQ(posters.size(), 2 * framesPerFilm.size());
}

TEST_F(SampleCatalogueTest, NoPathOrFolderNameContainsAnother) {
    std::set<std::string> folders;
    for (const auto& line : all)
        folders.insert(FolderOf(line));
    for (const auto& a : all) {
        for (const auto& b : all) {
            // Addresses are compared, not texts, so a line skips itself alone. A path listed twice
            // is still caught, as each copy contains the other.
            if (&a != &b) {
                EXPECT_FALSE(Has(b, a)) << b << " contains " << a;
            }
        }
        // A film's folder name occurs in its own lines only, so every poster lookup is exact.
        for (const auto& folder : folders) {
            if (folder != FolderOf(a)) {
                EXPECT_FALSE(Has(a, folder)) << a << " names " << folder;
            }
        }
    }
}

TEST_F(SampleCatalogueTest, EveryFilmHasTitlesInBothLanguages) {
    auto& store = t.app.Get<engine::PreferenceStore>();
    for (const int localization : {0, 1}) {
        // The language is stored before the films are asked for, so that their names come out in
        // it.
        store.SetInt("Localization", localization);
        std::set<std::string> titles;
        for (const auto& frame : frames) {
            engine::Random random;
            // With a single frame to pick from, the random generator has no influence on which
            // film comes back.
            const auto film = UtilsFilm::GetFilm(random, all, {frame});
            ASSERT_EQ(film.size(), 1u);
            EXPECT_FALSE(film[0].name.empty()) << frame;
            EXPECT_EQ(FolderOf(film[0].posterUrl), FolderOf(frame));
            // The frames of one film give the same title, and the set keeps it once.
            titles.insert(film[0].name);
        }
        for (const auto& a : titles) {
            for (const auto& b : titles) {
                if (a != b) {
                    EXPECT_FALSE(Has(a, b)) << a << " contains " << b;
                }
            }
        }
    }
    EXPECT_EQ(t.app.Log().Texts(engine::LogLevel::Error).size(), 0u);
}

TEST_F(SampleCatalogueTest, TurnsHaveFourDistinctOptions) {
    // A fixed seed makes the 50 turns the same in every run, so a failing turn can be repeated.
    // One generator serves all of them, so its state moves on from turn to turn.
    engine::Random random(12345);
    for (int turn = 0; turn < 50; ++turn) {
        // GetFilm starts the turn from the popular frames, and GetFilmOtions extends the same list
        // with films from all frames. The correct option is the one that carries a screen path.
        auto options = UtilsFilm::GetFilm(random, all, popular);
        UtilsFilm::GetFilmOtions(random, options, all, frames);
        ASSERT_EQ(options.size(), 4u);
        std::set<std::string> names;
        int correct = 0;
        for (const auto& o : options) {
            names.insert(o.name);
            correct += o.screenUrl.has_value();
        }
        // The set drops repeated names, so a size of 4 means that no two options read alike.
        EXPECT_EQ(names.size(), 4u);
        EXPECT_EQ(correct, 1);
    }
}

TEST_F(SampleCatalogueTest, EveryImageDecodesAtItsSize) {
    for (const auto& path : all) {
        SCOPED_TRACE(path);
        const auto bytes = UtilsFile::ReadImageFile(path);
        ASSERT_TRUE(bytes);
        // The texture starts at 1 by 1 and takes its size from the decoded image, so the checks
        // below measure the file: 600 by 900 for a poster, 1280 by 720 for a frame.
        engine::Texture texture(1, 1);
        ASSERT_TRUE(engine::DecodeImage(texture, *bytes, path));
        const bool poster = Has(path, "en)") || Has(path, "ru)");
        EXPECT_EQ(texture.Width(), poster ? 600 : 1280);
        EXPECT_EQ(texture.Height(), poster ? 900 : 720);
    }
}

}  // namespace
