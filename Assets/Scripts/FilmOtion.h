#pragma once

#include <optional>
#include <string>

// One answer option of a quiz turn. Only the correct option carries the frame's catalogue
// path in `screenUrl`; that is how the quiz tells it from the three wrong ones.
struct FilmOtion {
    std::string name;       // the film title in the current language, shown on a button
    std::string posterUrl;  // catalogue path of the film's poster in that language
    std::optional<std::string> screenUrl;  // catalogue path of this turn's frame, or none

    friend bool operator==(const FilmOtion&, const FilmOtion&) = default;
};
