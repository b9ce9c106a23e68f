#include "FilmTable.h"

#include <cctype>
#include <cstdio>
#include <utility>

namespace catalogue {

namespace {

// Titles made up for this catalogue. No title contains another, in either language, so every
// film can serve as a wrong option next to every other.
const std::pair<const char*, const char*> kTitles[] = {
    {"Amber Lighthouse", "Янтарный маяк"},
    {"Paper Comets", "Бумажные кометы"},
    {"The Clockmaker's Orchard", "Сад часовщика"},
    {"Salt and Thunder", "Соль и гром"},
    {"Velvet Glacier", "Бархатный ледник"},
    {"Nine Lanterns North", "Девять фонарей на север"},
    {"The Copper Owl", "Медная сова"},
    {"Midnight Tram to Vesna", "Полуночный трамвай в Весну"},
    {"Harbor of Glass Birds", "Гавань стеклянных птиц"},
    {"Crimson Sandcastle", "Багровый замок из песка"},
    {"The Last Kite Festival", "Последний праздник воздушных змеев"},
    {"Orbit of Lemons", "Орбита лимонов"},
    {"Whispering Quarry", "Шепчущий карьер"},
    {"Tin Crown Valley", "Долина жестяной короны"},
    {"The Lamp Keeper's Daughter", "Дочь смотрителя ламп"},
    {"Fog over Marrow Bay", "Туман над бухтой Марроу"},
    {"Seventeen Violins", "Семнадцать скрипок"},
    {"Cobalt Express", "Кобальтовый экспресс"},
    {"The Snail Ambassador", "Посол-улитка"},
    {"Winter of Blue Foxes", "Зима синих лис"},
    {"Dust Choir", "Пыльный хор"},
    {"The Umbrella Cartographer", "Картограф зонтов"},
    {"Radio from Atlantis Street", "Радио с улицы Атлантиды"},
    {"Marble Sparrows", "Мраморные воробьи"},
    {"Pepper Moon Rising", "Восход перечной луны"},
    {"Echoes of the Tin Forest", "Эхо жестяного леса"},
    {"Brass Meridian", "Латунный меридиан"},
    {"The Quiet Submarine Bakery", "Тихая подводная пекарня"},
    {"Ninth Floor Jungle", "Джунгли на девятом этаже"},
    {"Saffron Tide", "Шафрановый прилив"},
    {"Ghosts of Polar Avenue", "Призраки Полярного проспекта"},
    {"A Bicycle for the Mayor", "Велосипед для мэра"},
    {"Thistle Kingdom", "Чертополоховое королевство"},
    {"Gravity of Small Things", "Притяжение мелочей"},
    {"The Weather Collector", "Собиратель погоды"},
    {"Indigo Caravan", "Индиговый караван"},
    {"Moth Parade", "Парад мотыльков"},
    {"The Iron Gardener", "Железный садовник"},
    {"Ballad of the Sleepy Volcano", "Баллада о сонном вулкане"},
    {"Cardboard Astronauts", "Картонные космонавты"},
    {"Mirror Lake Detectives", "Детективы Зеркального озера"},
    {"Honey Storm", "Медовая буря"},
    {"The Porcelain Racer", "Фарфоровый гонщик"},
    {"Silent Accordion", "Молчаливый аккордеон"},
    {"Realm under the Bridge", "Царство под мостом"},
    {"Starlight Laundry", "Звёздная прачечная"},
    {"Owls of Cedar Hill", "Совы Кедрового холма"},
    {"The Turnip Conspiracy", "Заговор репы"},
    {"Tangerine Telegraph", "Мандариновый телеграф"},
    {"Hollow Mountain Radio", "Эфир полой горы"},
    {"Frostbite Circus", "Морозный цирк"},
    {"Saturday on Mercury", "Суббота на Меркурии"},
};

// "F07_AmberLighthouse": the number keeps folder names apart, the letters make them readable.
std::string FolderName(int number, const std::string& english) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "F%02d_", number);
    std::string folder = prefix;
    for (const char c : english) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            folder += c;
    }
    return folder;
}

}  // namespace

std::vector<Film> SampleFilms() {
    std::vector<Film> films;
    int number = 1;
    for (const auto& [english, russian] : kTitles) {
        films.push_back({number, english, russian, FolderName(number, english), 2 + number % 3});
        ++number;
    }
    return films;
}

}  // namespace catalogue
