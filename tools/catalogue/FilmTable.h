#pragma once

#include <string>
#include <vector>

namespace catalogue {

// One invented film of the sample catalogue.
struct Film {
    int number;           // 1-based; also picks the film's palette and shapes
    std::string english;  // English title
    std::string russian;  // Russian title
    std::string folder;   // its folder in the catalogue, unique and in no other line
    int frames;           // two to four
};

// The sample films, in catalogue order.
std::vector<Film> SampleFilms();

}  // namespace catalogue
