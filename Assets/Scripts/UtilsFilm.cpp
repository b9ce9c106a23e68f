#include "UtilsFilm.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "UtilsFile.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

// Every occurrence of `from` replaced by `to`, scanning left to right once.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find(from, start);
        if (at == std::string_view::npos)
            return out.append(text.substr(start));
        out.append(text.substr(start, at - start)).append(to);
        start = at + from.size();
    }
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The language code of the film titles: "en" for 0 (also when the key is missing), "ru"
// otherwise. Read straight from the store, so nothing is written.
std::string LanguageCode() {
    const int localization =
        engine::Application::Current().Get<engine::PreferenceStore>().GetInt("Localization");
    return localization == 0 ? "en" : "ru";
}

// The second-to-last "\"-part of a frame path; none when there is none or it is empty.
std::optional<std::string> FilmFolder(std::string_view frame) {
    const std::size_t last = frame.rfind('\\');
    if (last == std::string_view::npos)
        return std::nullopt;
    const std::size_t before = last == 0 ? std::string_view::npos : frame.rfind('\\', last - 1);
    const std::size_t start = before == std::string_view::npos ? 0 : before + 1;
    if (start == last)
        return std::nullopt;
    return std::string(frame.substr(start, last - start));
}

const std::string* FindPoster(const std::vector<std::string>& allFiles, std::string_view folder,
                              const std::string& code) {
    const std::string marker = code + ")";
    for (const auto& line : allFiles) {
        if (Contains(line, folder) && Contains(line, marker))
            return &line;
    }
    return nullptr;
}

std::string Title(const std::string& poster, const std::string& code) {
    if (code == "en") {
        const std::size_t slash = poster.rfind('\\');
        const std::string_view name = slash == std::string::npos
                                          ? std::string_view(poster)
                                          : std::string_view(poster).substr(slash + 1);
        return ReplaceAll(ReplaceAll(name, "en) ", ""), ".jpg", "");
    }
    return UtilsFile::ReadTxtFile(ReplaceAll(poster, ".jpg", ".txt"));
}

// The option for a frame's film in the current language, without the frame path.
FilmOtion DescribeFrame(const std::string& frame, const std::vector<std::string>& allFiles,
                        const std::string& caller) {
    const auto folder = FilmFolder(frame);
    if (!folder) {
        engine::Log::Error(caller + ": the frame " + frame + " has no film folder");
        return {};
    }
    const std::string code = LanguageCode();
    std::string used = code;
    const std::string* poster = FindPoster(allFiles, *folder, code);
    if (!poster) {
        used = code == "en" ? "ru" : "en";
        poster = FindPoster(allFiles, *folder, used);
        if (!poster) {
            engine::Log::Error(caller + ": the film folder " + *folder + " has no poster");
            return {};
        }
        engine::Log::Warning(caller + ": the film folder " + *folder + " has no " + code +
                             " poster; using " + *poster);
    }
    return FilmOtion{Title(*poster, used), *poster, std::nullopt};
}

// One draw from 0 to count - 1, kept inside the list whatever the generator answers.
const std::string& Draw(engine::Random& random, const std::vector<std::string>& from) {
    const int last = static_cast<int>(from.size()) - 1;
    return from[static_cast<std::size_t>(std::clamp(random.Next(last + 1), 0, last))];
}

}  // namespace

std::vector<FilmOtion> UtilsFilm::GetFilm(engine::Random& random,
                                          const std::vector<std::string>& allFiles,
                                          const std::vector<std::string>& screenshotFiles) {
    if (screenshotFiles.empty()) {
        engine::Log::Error("GetFilm: there are no frames to draw from; answering no film");
        return {};
    }
    const std::string& frame = Draw(random, screenshotFiles);
    FilmOtion correct = DescribeFrame(frame, allFiles, "GetFilm");
    correct.screenUrl = frame;
    return {std::move(correct)};
}

FilmOtion UtilsFilm::GetFilmOtion(engine::Random& random, const std::vector<std::string>& allFiles,
                                  const std::vector<std::string>& screenshotFilesAll) {
    return DescribeFrame(Draw(random, screenshotFilesAll), allFiles, "GetFilmOtion");
}

void UtilsFilm::GetFilmOtions(engine::Random& random, std::vector<FilmOtion>& filmOptions,
                              const std::vector<std::string>& allFiles,
                              const std::vector<std::string>& screenshotFilesAll) {
    if (filmOptions.empty()) {
        engine::Log::Error("GetFilmOtions: there is no correct option to add options to");
        return;
    }
    int candidates = 0;
    while (filmOptions.size() < kOptionCount) {
        if (screenshotFilesAll.empty() || candidates == kCandidateLimit) {
            engine::Log::Warning("GetFilmOtions: only " + std::to_string(filmOptions.size() - 1) +
                                 " acceptable wrong options after " + std::to_string(candidates) +
                                 " candidates; the other places get blank options");
            // The quiz labels four buttons from four options; a blank wrong option keeps that
            // true without showing a title twice.
            filmOptions.resize(kOptionCount);
            break;
        }
        ++candidates;
        FilmOtion candidate = GetFilmOtion(random, allFiles, screenshotFilesAll);
        // One way only: a listed title that contains the candidate's rejects it, so an equal or
        // empty title never gets in, while a longer title containing a listed one does.
        const bool contained = std::any_of(
            filmOptions.begin(), filmOptions.end(),
            [&](const FilmOtion& listed) { return Contains(listed.name, candidate.name); });
        if (!contained)
            filmOptions.push_back(std::move(candidate));
    }
    const int count = static_cast<int>(kOptionCount);
    const int place = std::clamp(random.Next(count), 0, count - 1);
    if (place != 0)
        std::swap(filmOptions[0], filmOptions[static_cast<std::size_t>(place)]);
}
