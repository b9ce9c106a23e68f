// The sample catalogue's films are rebuses: every frame shows the film's motifs in its mood, and
// the title names them, so a player who reads the frame can find the title.
#include <gtest/gtest.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "support/TestApp.h"
#include "tools/catalogue/FilmTable.h"

namespace {

using catalogue::Film;

// ICU folds case for whole Unicode characters, so Russian titles are compared as loosely as
// English ones. Lowering single bytes would miss Cyrillic letters, which take two bytes each in
// UTF-8.
std::string Folded(const std::string& text) {
    std::string out;
    icu::UnicodeString::fromUTF8(text).foldCase().toUTF8String(out);
    return out;
}

// The stem may stand anywhere in the title, so a word with another ending still counts as long as
// it contains the stem.
bool Names(const std::string& title, const char* stem) {
    return Folded(title).find(Folded(stem)) != std::string::npos;
}

TEST(SampleCatalogueFilmsTest, EveryTitleNamesItsMoodAndMotifsInBothLanguages) {
    const auto films = catalogue::SampleFilms();
    EXPECT_GE(films.size(), 60u);
    for (const Film& film : films) {
        SCOPED_TRACE(film.english);
        EXPECT_GE(film.motifs.size(), 1u);
        EXPECT_LE(film.motifs.size(), 2u);
        const auto mood = catalogue::WordsOf(film.mood);
        EXPECT_TRUE(Names(film.english, mood.english)) << mood.english;
        EXPECT_TRUE(Names(film.russian, mood.russian)) << film.russian << " / " << mood.russian;
        for (const auto motif : film.motifs) {
            const auto words = catalogue::WordsOf(motif);
            EXPECT_TRUE(Names(film.english, words.english)) << words.english;
            EXPECT_TRUE(Names(film.russian, words.russian))
                << film.russian << " / " << words.russian;
        }
    }
}

TEST(SampleCatalogueFilmsTest, NoTwoFilmsShowTheSameMotifs) {
    std::map<std::set<catalogue::Motif>, std::string> seen;
    for (const Film& film : catalogue::SampleFilms()) {
        // A set ignores order, so two films with the same pair of motifs collide whichever comes
        // first. It also drops repeats, so a set smaller than the film's list means that the film
        // names a motif twice.
        const std::set<catalogue::Motif> motifs(film.motifs.begin(), film.motifs.end());
        EXPECT_EQ(motifs.size(), film.motifs.size()) << film.english << " repeats a motif";
        // On a collision emplace keeps the earlier entry, so the message can name the film that
        // had these motifs first.
        const auto [at, fresh] = seen.emplace(motifs, film.english);
        EXPECT_TRUE(fresh) << film.english << " shows the motifs of " << at->second;
    }
}

// A file that cannot be opened gives an empty string, so in the comparison of the two catalogues a
// missing file differs from any file with content.
std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the generator into `folder`; answers how many files it says it wrote (-1: no such line).
int Generate(const std::filesystem::path& folder) {
    // The variable is set for this one command. Paths stand in single quotes so that the shell
    // keeps those with spaces whole.
    std::string command = std::string("LSAN_OPTIONS=suppressions='") + CINECUBE_SOURCE_DIR +
                          "/tools/catalogue/lsan.supp' '" + CATALOGUE_GENERATOR + "' '" +
                          folder.string() + "'";
    std::string fonts = CATALOGUE_FONTS;
    // The fonts arrive as one string joined by bars. For a|b|c the loop appends a and b and cuts
    // each off the front; c has no bar after it and is appended below.
    for (std::size_t at; (at = fonts.find('|')) != std::string::npos; fonts.erase(0, at + 1))
        command += " '" + fonts.substr(0, at) + "'";
    // Error output joins the normal output, so a failed run shows its messages in the test's
    // report.
    command += " '" + fonts + "' 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        // Closing the pipe waits for the generator to end and gives its exit status.
        EXPECT_EQ(pclose(pipe), 0) << output;
    }
    // From "(12 written)" this takes the text between the bracket and the space, and so 12. If the
    // phrase is absent, the backward search covers the whole output, but the check of at still
    // leads to -1.
    const auto at = output.find(" written)");
    const auto open = output.rfind('(', at);
    return at == std::string::npos || open == std::string::npos
               ? -1
               : std::stoi(output.substr(open + 1, at - open - 1));
}

// The build's catalogue is the table's, byte for byte what a fresh run writes, and a second
// run over the same folder rewrites nothing.
TEST(SampleCatalogueFilmsTest, GeneratorWritesTheSameBytesAndOnlyWhatChanged) {
    testing_support::TempDir dir;
    const auto fresh = dir.Path() / "Films";
    const int written = Generate(fresh);
    const std::filesystem::path built = std::filesystem::path(CINECUBE_ASSETS_DIR) / "Films";
    const std::string list = ReadWhole(fresh / "AllFiles.txt");
    for (const Film& film : catalogue::SampleFilms()) {
        // The list separates folder and file with a backslash on every platform. Including the
        // line feed in the search makes the file name match up to the end of its line.
        EXPECT_NE(list.find(film.folder + "\\en) " + film.english + ".jpg\n"), std::string::npos)
            << film.english;
        EXPECT_NE(list.find(film.folder + "\\ru) " + film.russian + ".jpg\n"), std::string::npos)
            << film.russian;
    }
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fresh)) {
        // This file is left out of the comparison and of the count, so the number the generator
        // reports has to leave it out too.
        if (!entry.is_regular_file() || entry.path().filename() == ".generated")
            continue;
        const auto relative = std::filesystem::relative(entry.path(), fresh);
        // Comparing inside EXPECT_TRUE keeps a failure message to the path; EXPECT_EQ would print
        // the bytes of both images.
        EXPECT_TRUE(ReadWhole(entry.path()) == ReadWhole(built / relative)) << relative;
        ++files;
    }
    // The folder starts out new, so the first run has to report every file found there as written.
    EXPECT_EQ(written, files);
    EXPECT_EQ(Generate(fresh), 0);
}

}  // namespace
