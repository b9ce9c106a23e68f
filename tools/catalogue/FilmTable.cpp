/*
 * Turns a hand-written table of sample films into Film records, and gives the word stems by which
 * a motif or mood is recognised in a title of either language. SampleFilms walks the table in
 * order, and a film's place there decides its number, from which the folder name and the frame
 * count follow. The WordsOf overloads don't read the table, so titles and stems have to be kept in
 * step by hand. The table holds vectors and is built at static initialisation, so SampleFilms must
 * not be called from another file's static initialiser.
 */
#include "FilmTable.h"

#include <cctype>
#include <cstdio>

namespace catalogue {

namespace {

using enum Motif;
using enum Mood;

// A table row holds only what has to be written by hand; number, folder and frame count are worked
// out in SampleFilms. The text pointers refer to string literals, so they stay valid for the whole
// run. Moods and motifs can stand unqualified in the rows because of the two using-enum lines,
// which also means that no name may occur in both enums.
struct Entry {
    const char* english;
    const char* russian;
    Mood mood;
    std::vector<Motif> motifs;
};

// Titles made up for this catalogue, each a rebus of its mood and motifs. No title contains
// another, in either language, so every film can serve as a wrong option next to every other.
const Entry kFilms[] = {
    {"Amber Lighthouse", "Янтарный маяк", Amber, {Lighthouse}},
    {"Midnight Tram", "Полуночный трамвай", Midnight, {Tram}},
    {"Winter Owl", "Зимняя сова", Winter, {Owl}},
    {"Crimson Kite", "Багровый воздушный змей", Crimson, {Kite}},
    {"Emerald Volcano", "Изумрудный вулкан", Emerald, {Volcano}},
    {"Silver Submarine", "Серебряная подводная лодка", Silver, {Submarine}},
    {"Golden Violin", "Золотая скрипка", Golden, {Violin}},
    {"Lilac Whale", "Сиреневый кит", Lilac, {Whale}},
    {"Stormy Fox", "Грозовая лиса", Stormy, {Fox}},
    {"Azure Umbrella", "Лазурный зонт", Azure, {Umbrella}},
    {"Autumn Balloon", "Осенний воздушный шар", Autumn, {Balloon}},
    {"Dawn Sailboat", "Рассветный парусник", Dawn, {Sailboat}},
    {"Amber Windmill", "Янтарная мельница", Amber, {Windmill}},
    {"Midnight Cactus", "Полуночный кактус", Midnight, {Cactus}},
    {"Winter Key", "Зимний ключ", Winter, {Key}},
    {"Crimson Clock", "Багровые часы", Crimson, {Clock}},
    {"Emerald Rocket", "Изумрудная ракета", Emerald, {Rocket}},
    {"Silver Cat", "Серебряный кот", Silver, {Cat}},
    {"Golden Anchor", "Золотой якорь", Golden, {Anchor}},
    {"Lilac Fish", "Сиреневая рыба", Lilac, {Fish}},
    {"Stormy Bicycle", "Грозовой велосипед", Stormy, {Bicycle}},
    {"Azure Teapot", "Лазурный чайник", Azure, {Teapot}},
    {"Autumn Lantern", "Осенний фонарь", Autumn, {Lantern}},
    {"Dawn Mushroom", "Рассветный гриб", Dawn, {Mushroom}},
    {"Amber Snowman", "Янтарный снеговик", Amber, {Snowman}},
    {"Midnight Pine", "Полуночная сосна", Midnight, {Pine}},
    {"Winter Apple", "Зимнее яблоко", Winter, {Apple}},
    {"Crimson Bell", "Багровый колокол", Crimson, {Bell}},
    {"Emerald Crown", "Изумрудная корона", Emerald, {Crown}},
    {"Silver Butterfly", "Серебряная бабочка", Silver, {Butterfly}},
    {"Golden Locomotive", "Золотой паровоз", Golden, {Locomotive}},
    {"Lilac Guitar", "Сиреневая гитара", Lilac, {Guitar}},
    {"Stormy Penguin", "Грозовой пингвин", Stormy, {Penguin}},
    {"Azure Candle", "Лазурная свеча", Azure, {Candle}},
    {"Autumn Palm", "Осенняя пальма", Autumn, {Palm}},
    {"Dawn Comet", "Рассветная комета", Dawn, {Comet}},
    {"An Owl under the Amber Comet", "Сова под янтарной кометой", Amber, {Owl, Comet}},
    {"The Fox Who Rode the Amber Tram", "Лиса в янтарном трамвае", Amber, {Fox, Tram}},
    {"The Whale and the Midnight Lighthouse",
     "Кит и полуночный маяк",
     Midnight,
     {Whale, Lighthouse}},
    {"Fish around the Midnight Submarine",
     "Рыбы у полуночной подводной лодки",
     Midnight,
     {Fish, Submarine}},
    {"Penguins in a Winter Balloon",
     "Пингвины на зимнем воздушном шаре",
     Winter,
     {Penguin, Balloon}},
    {"A Lantern for the Winter Snowman",
     "Фонарь для зимнего снеговика",
     Winter,
     {Lantern, Snowman}},
    {"Rocket from the Crimson Volcano", "Ракета из багрового вулкана", Crimson, {Rocket, Volcano}},
    {"The Cat with the Crimson Violin", "Кот с багровой скрипкой", Crimson, {Cat, Violin}},
    {"Kites over the Emerald Windmill",
     "Воздушные змеи над изумрудной мельницей",
     Emerald,
     {Kite, Windmill}},
    {"Butterflies on the Emerald Mushroom",
     "Бабочки на изумрудном грибе",
     Emerald,
     {Butterfly, Mushroom}},
    {"The Key to the Silver Clock", "Ключ от серебряных часов", Silver, {Key, Clock}},
    {"The Sailboat's Silver Anchor", "Серебряный якорь парусника", Silver, {Sailboat, Anchor}},
    {"An Apple for the Golden Crown", "Яблоко для золотой короны", Golden, {Apple, Crown}},
    {"A Bicycle with a Golden Umbrella", "Велосипед с золотым зонтом", Golden, {Bicycle, Umbrella}},
    {"The Bell and the Lilac Candle", "Колокол и сиреневая свеча", Lilac, {Bell, Candle}},
    {"A Locomotive to the Lilac Palms", "Паровоз к сиреневым пальмам", Lilac, {Locomotive, Palm}},
    {"The Sailboat and the Stormy Lighthouse",
     "Парусник и грозовой маяк",
     Stormy,
     {Sailboat, Lighthouse}},
    {"The Cat under a Storm Umbrella", "Кот под грозовым зонтом", Stormy, {Cat, Umbrella}},
    {"The Guitar and the Teapot under Azure Skies",
     "Гитара и чайник под лазурным небом",
     Azure,
     {Guitar, Teapot}},
    {"A Balloon over Azure Cacti",
     "Воздушный шар над лазурными кактусами",
     Azure,
     {Balloon, Cactus}},
    {"The Fox of the Autumn Pines", "Лиса в осенних соснах", Autumn, {Fox, Pine}},
    {"Apples on the Autumn Tram", "Яблоки в осеннем трамвае", Autumn, {Apple, Tram}},
    {"A Guitar for the Penguin at Dawn",
     "Гитара для пингвина на рассвете",
     Dawn,
     {Guitar, Penguin}},
    {"The Clock and the Teapot at Dawn", "Часы и чайник на рассвете", Dawn, {Clock, Teapot}},
};

// "F07_AmberLighthouse": the number keeps folder names apart, the letters make them readable.
std::string FolderName(int number, const std::string& english) {
    // Room for "F", up to five digits, "_" and the closing zero. Numbers below 10 are padded to
    // two digits, so 7 gives "F07_" and folders sort in catalogue order up to 99.
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "F%02d_", number);
    std::string folder = prefix;
    for (const char c : english) {
        // Spaces and punctuation are dropped: film 48, "The Sailboat's Silver Anchor", becomes
        // "F48_TheSailboatsSilverAnchor". The cast is needed because isalnum is undefined for
        // negative values, which a plain char can hold.
        if (std::isalnum(static_cast<unsigned char>(c)))
            folder += c;
    }
    return folder;
}

}  // namespace

// The stems are cut where the endings start to differ between titles, so one stem serves singular,
// plural and case forms: "комет" is in both "комета" and "кометой". A title that uses a new form
// of a word must still contain the stem given here, or the stem has to be shortened.
Words WordsOf(Motif motif) {
    switch (motif) {
        case Lighthouse:
            return {"Lighthouse", "маяк"};
        case Comet:
            return {"Comet", "комет"};
        case Tram:
            return {"Tram", "трамва"};
        case Owl:
            return {"Owl", "сов"};
        case Kite:
            // Kite and balloon share the adjective "воздушный" in Russian, so both take their stem
            // from the noun, "зме" here and "шар" for the balloon. A stem from the adjective would
            // match the titles of both.
            return {"Kite", "зме"};
        case Volcano:
            return {"Volcano", "вулкан"};
        case Submarine:
            return {"Submarine", "подводн"};
        case Violin:
            return {"Violin", "скрип"};
        case Whale:
            return {"Whale", "кит"};
        case Fox:
            return {"Fox", "лис"};
        case Umbrella:
            return {"Umbrella", "зонт"};
        case Balloon:
            return {"Balloon", "шар"};
        case Sailboat:
            return {"Sailboat", "парусник"};
        case Windmill:
            return {"Windmill", "мельниц"};
        case Cactus:
            // Cut before the ending because the table has both "Cactus" and "Cacti". "Butterfl"
            // below is short for the same reason, covering "Butterfly" and "Butterflies".
            return {"Cact", "кактус"};
        case Key:
            return {"Key", "ключ"};
        case Clock:
            return {"Clock", "час"};
        case Rocket:
            return {"Rocket", "ракет"};
        case Cat:
            return {"Cat", "кот"};
        case Anchor:
            return {"Anchor", "якор"};
        case Fish:
            return {"Fish", "рыб"};
        case Bicycle:
            return {"Bicycle", "велосипед"};
        case Teapot:
            return {"Teapot", "чайник"};
        case Lantern:
            return {"Lantern", "фонар"};
        case Mushroom:
            return {"Mushroom", "гриб"};
        case Snowman:
            return {"Snowman", "снеговик"};
        case Pine:
            return {"Pine", "сосн"};
        case Apple:
            return {"Apple", "яблок"};
        case Bell:
            return {"Bell", "колокол"};
        case Crown:
            return {"Crown", "корон"};
        case Butterfly:
            return {"Butterfl", "бабоч"};
        case Locomotive:
            return {"Locomotive", "паровоз"};
        case Guitar:
            return {"Guitar", "гитар"};
        case Penguin:
            return {"Penguin", "пингвин"};
        case Candle:
            return {"Candle", "свеч"};
        case Palm:
            return {"Palm", "пальм"};
    }
    // Reached only by a value that is no enumerator. The switch has no default, so a compiler that
    // checks enum switches can point out a motif added without its words.
    return {"", ""};
}

// Works as the motif overload does, and the argument's enum type picks between the two. The
// Russian stems leave out the gender and case endings: "янтарн" fits "янтарный", "янтарная" and
// "янтарной".
Words WordsOf(Mood mood) {
    switch (mood) {
        case Amber:
            return {"Amber", "янтарн"};
        case Midnight:
            return {"Midnight", "полуночн"};
        case Winter:
            return {"Winter", "зим"};
        case Crimson:
            return {"Crimson", "багров"};
        case Emerald:
            return {"Emerald", "изумрудн"};
        case Silver:
            return {"Silver", "серебрян"};
        case Golden:
            return {"Golden", "золот"};
        case Lilac:
            return {"Lilac", "сиренев"};
        case Stormy:
            // Shorter than the enumerator, since one title says "Storm Umbrella" where the others
            // say "Stormy".
            return {"Storm", "гроз"};
        case Azure:
            return {"Azure", "лазурн"};
        case Autumn:
            return {"Autumn", "осен"};
        case Dawn:
            return {"Dawn", "рассвет"};
    }
    return {"", ""};
}

// Builds a fresh list on each call and copies the texts and motifs out of the table, so a caller
// may change the result freely.
std::vector<Film> SampleFilms() {
    std::vector<Film> films;
    int number = 1;
    for (const auto& entry : kFilms) {
        // The braces fill Film in the order of its fields, so reordering the struct would mix up
        // values here. The frame count cycles with the number: films 1, 2 and 3 get 3, 4 and 2
        // frames, then it repeats. A row inserted in the middle of the table therefore changes the
        // number, folder and frame count of the films after it; adding at the end leaves them
        // alone.
        films.push_back({number, entry.english, entry.russian, FolderName(number, entry.english),
                         2 + number % 3, entry.mood, entry.motifs});
        ++number;
    }
    return films;
}

}  // namespace catalogue
