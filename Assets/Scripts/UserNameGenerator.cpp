/*
 * Proposes a user name by drawing one index into each of two constant word tables and joining the
 * two capitalised words. Generate takes its bounds from the tables' own sizes and leaves the
 * capitals to Utils::CamelCase. The class keeps no state of its own: what changes between calls is
 * the caller's generator. The order of the words therefore matters, because inserting or moving
 * one changes which name a given pair of draws produces.
 */
#include "UserNameGenerator.h"

#include "Utils.h"

// Five words a row, each row marked with the index of its first word.
// clang-format off
const std::array<const char*, UserNameGenerator::kAdjectiveCount> UserNameGenerator::Adjectives = {
    "charismatic", "ruthless", "pitiful", "eccentric", "stoic",                   // 0
    "manipulative", "naive", "ambitious", "loyal", "cynical",                     // 5
    "resourceful", "tactical", "fearless", "persuasive", "agile",                 // 10
    "intelligent", "skilled", "resilient", "strategic", "inventive",              // 15
    "brooding", "cheerful", "melancholic", "anxious", "hopeful",                  // 20
    "detached", "passionate", "cold", "vulnerable", "conflicted",                 // 25
    "hero", "antihero", "villain", "sidekick", "mentor",                          // 30
    "rebel", "outcast", "trickster", "guardian", "visionary",                     // 35
    "tall", "short", "big", "small", "slim",                                      // 40
    "muscular", "stocky", "lanky", "petite", "lonely",                            // 45
    "cool", "best", "worst", "intimidating", "graceful",                          // 50
    "awkward", "elegant", "flashy", "scruffy", "polished",                        // 55
    "rugged", "plain", "commanding", "red", "blue",                               // 60
    "green", "yellow", "orange", "purple", "pink",                                // 65
    "brown", "black", "white", "gray", "crimson",                                 // 70
    "navy", "emerald", "gold", "silver", "teal",                                  // 75
    "magenta", "maroon", "ivory", "charcoal", "peach",                            // 80
    "turquoise", "lavender", "beige", "indigo", "cyan",                           // 85
    "olive", "coral", "mint", "bronze",                                           // 90
};

// kNameCount has to match the number of words here: a surplus word does not compile, while a
// missing one leaves a null pointer at the end that Generate could draw and turn into a string.
// The last row starts at 85 and holds two words, which gives 87. The repeated words are "McClane"
// at 30 and 37, "Voorhees" at 62 and 77, and "FilmGeek" at 80 and 84, so each of them has 2
// chances in 87.
const std::array<const char*, UserNameGenerator::kNameCount> UserNameGenerator::Names = {
    "Neo", "Maximus", "Legolas", "Groot", "Bond",                                 // 0
    "Walker", "Bourne", "Gollum", "Wolverine", "Croft",                           // 5
    "Bilbo", "Ventura", "Connor", "Foley", "Corleone",                            // 10
    "Skywalker", "Yoda", "Driver", "Rocky", "Gandalf",                            // 15
    "Terminator", "Forrest", "Bateman", "Ash", "Hannibal",                        // 20
    "Loki", "Aragorn", "Dude", "Vader", "Durden",                                 // 25
    "McClane", "Joker", "Lee", "Ransom", "Hunt",                                  // 30
    "Arwen", "Potter", "McClane", "Stark", "Krueger",                             // 35
    "Balboa", "Lecter", "Indiana", "Marv", "Morpheus",                            // 40
    "Montana", "Sparrow", "Gump", "Wick", "Leonidas",                             // 45
    "Furiosa", "Creed", "Gillick", "Bane", "Bueller",                             // 50
    "Superman", "Kent", "Meridius", "Decimus", "Magneto",                         // 55
    "Predator", "Sauron", "Voorhees", "Venom", "Baggins",                         // 60
    "Kenobi", "Leon", "Deadpool", "Aladdin", "Hercules",                          // 65
    "Rockatansky", "Ryan", "McFly", "Megatron", "Smith",                          // 70
    "Deadshot", "Thanos", "Voorhees", "FilmBuff", "Cinephile",                    // 75
    "FilmGeek", "MovieGeek", "MovieLover", "CinemaFan", "FilmGeek",               // 80
    "MovieAddict", "FilmNerd",                                                    // 85
};
// clang-format on

std::string UserNameGenerator::Generate(engine::Random& random) {
    // Two statements, so that the adjective is always the first draw.
    const int adjective = random.Next(static_cast<int>(Adjectives.size()));
    // The operands of + may be evaluated in either order, so with both draws inside the return
    // expression the same generator state could give different names on different compilers. The
    // result is used directly as an index, which requires a value from 0 to 86.
    const int name = random.Next(static_cast<int>(Names.size()));
    // CamelCase answers an absent value only for an absent argument, so value_or merely unwraps
    // the text here. Draws of 31 and 3 pick "antihero" and "Groot" and give "AntiheroGroot".
    return Utils::CamelCase(std::string(Adjectives[static_cast<std::size_t>(adjective)]))
               .value_or("") +
           Utils::CamelCase(std::string(Names[static_cast<std::size_t>(name)])).value_or("");
}
