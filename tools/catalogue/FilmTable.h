#pragma once

#include <string>
#include <vector>

namespace catalogue {

// Things a frame can show. Every film's title names its motifs, so a frame reads as a rebus.
enum class Motif {
    Lighthouse,
    Comet,
    Tram,
    Owl,
    Kite,
    Volcano,
    Submarine,
    Violin,
    Whale,
    Fox,
    Umbrella,
    Balloon,
    Sailboat,
    Windmill,
    Cactus,
    Key,
    Clock,
    Rocket,
    Cat,
    Anchor,
    Fish,
    Bicycle,
    Teapot,
    Lantern,
    Mushroom,
    Snowman,
    Pine,
    Apple,
    Bell,
    Crown,
    Butterfly,
    Locomotive,
    Guitar,
    Penguin,
    Candle,
    Palm,
};

// The light and palette of a film, also named in its title.
enum class Mood {
    Amber,
    Midnight,
    Winter,
    Crimson,
    Emerald,
    Silver,
    Golden,
    Lilac,
    Stormy,
    Azure,
    Autumn,
    Dawn,
};

// How a motif or a mood is named: a stem that every inflected form in a title contains.
struct Words {
    const char* english;  // as it starts a word of an English title ("Butterfl")
    const char* russian;  // lower case ("бабоч")
};

Words WordsOf(Motif motif);
Words WordsOf(Mood mood);

// One invented film of the sample catalogue.
struct Film {
    int number;           // 1-based
    std::string english;  // English title
    std::string russian;  // Russian title
    std::string folder;   // its folder in the catalogue, unique and in no other line
    int frames;           // two to four
    Mood mood;
    std::vector<Motif> motifs;  // one or two, shown in every frame
};

// The sample films, in catalogue order.
std::vector<Film> SampleFilms();

}  // namespace catalogue
