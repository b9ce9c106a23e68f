#pragma once

#include <string>
#include <vector>

#include "FilmOtion.h"
#include "engine/core/Random.h"

// Chooses the film of a quiz turn and its answer options from the catalogue lists that the
// quiz keeps. All draws come from the generator the quiz passes in, in this order per turn:
// one for the frame (GetFilm), one for each wrong-option candidate, accepted or not, and one
// for the place of the correct option (GetFilmOtions).
//
// Catalogue rules: the film folder of a frame is the second-to-last "\"-part of its path; the
// poster in a language is the first list line that contains the folder name and "en)" or
// "ru)"; the English title is the poster's file name without "en) " and ".jpg"; the Russian
// title is the trimmed text of the poster's path with ".jpg" replaced by ".txt".
//
// This game's answers to a catalogue that breaks those rules:
// - no frame to draw from: GetFilm answers an empty list (the quiz ends as at the end of the
//   catalogue) and logs an error; nothing is drawn;
// - a frame whose path has no film folder (one part, or an empty second-to-last part, which
//   would match every poster): the option keeps the frame but has no title and no poster, with
//   an error log line; as a wrong candidate it is rejected like every empty title;
// - no poster line in the current language: the other language's poster and title stand in,
//   with a warning; with neither, the option has no title and no poster and an error is logged;
// - fewer than three acceptable wrong options within kCandidateLimit candidates: the missing
//   places get blank wrong options (no title, no poster), a warning is logged, and the place
//   of the correct option is drawn as always, so the drawing ends with four options.
class UtilsFilm {
public:
    static constexpr std::size_t kOptionCount = 4;
    static constexpr int kCandidateLimit = 1000;

    // A new list holding the correct option for a frame drawn from `screenshotFiles`.
    static std::vector<FilmOtion> GetFilm(engine::Random& random,
                                          const std::vector<std::string>& allFiles,
                                          const std::vector<std::string>& screenshotFiles);
    // Adds wrong options drawn from `screenshotFilesAll` to the list GetFilm answered until it
    // holds four, rejecting a candidate whose title is contained in a title already listed,
    // then moves the correct option from place 0 to a drawn place.
    static void GetFilmOtions(engine::Random& random, std::vector<FilmOtion>& filmOptions,
                              const std::vector<std::string>& allFiles,
                              const std::vector<std::string>& screenshotFilesAll);

private:
    // One wrong-option candidate: a drawn frame's film, without a frame path.
    static FilmOtion GetFilmOtion(engine::Random& random, const std::vector<std::string>& allFiles,
                                  const std::vector<std::string>& screenshotFilesAll);
};
