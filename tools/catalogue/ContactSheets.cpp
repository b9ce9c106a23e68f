// Draws contact sheets of a film catalogue folder: one PNG per twelve films, each film's English
// poster beside its frames, scaled down, with both titles above. A reviewer sees at a glance
// whether the frames read as their titles.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Jpeg.h"
#include "Lettering.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFilmsPerSheet = 12;
constexpr int kRow = 104;  // thumbnail height
// kMostFrames only sets the page's width. Further frames are still drawn, but run off the right
// edge.
constexpr int kLabel = 24, kGap = 6, kMargin = 10, kMostFrames = 4;

// One film's entry in the list. The poster and frames are paths as listed, still with backslashes,
// and the titles are cut from the file names.
struct FilmFiles {
    std::string folder, english, russian, poster;
    std::vector<std::string> frames;
};

// A file that cannot be opened reads as an empty string, so a missing list ends up as an empty
// catalogue.
std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The list separates folders with backslashes, which POSIX systems would take as part of a file
// name.
fs::path OnDisk(const fs::path& root, std::string path) {
    for (auto& c : path) {
        if (c == '\\')
            c = '/';
    }
    return root / path;
}

// The marker must occur in the line, so callers look for it first. From "A\1 en) Name.jpg" and
// "en) " this gives "Name". Cutting at the last ".jpg" also drops anything that follows it.
std::string Between(const std::string& line, const std::string& marker) {
    const auto at = line.find(marker);
    std::string rest = line.substr(at + marker.size());
    return rest.substr(0, rest.rfind(".jpg"));
}

// Groups the lines of AllFiles.txt by the folder before the first backslash. The map only finds a
// film's position, so films keep the order in which they first appear, even if their lines are
// scattered.
std::vector<FilmFiles> ReadCatalogue(const fs::path& root) {
    std::vector<FilmFiles> films;
    std::map<std::string, std::size_t> index;
    std::string text = ReadWhole(root / "AllFiles.txt");
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        // The last line may lack a newline. `end` is then npos, and substr above simply takes the
        // rest of the text.
        start = end == std::string::npos ? text.size() : end + 1;
        const auto slash = line.find('\\');
        if (slash == std::string::npos)
            continue;
        const std::string folder = line.substr(0, slash);
        if (!index.count(folder)) {
            index[folder] = films.size();
            films.push_back({folder, {}, {}, {}, {}});
        }
        // Taken only after the push_back, which may move the films in memory and would leave an
        // earlier reference dangling.
        FilmFiles& film = films[index[folder]];
        if (line.find("en) ") != std::string::npos) {
            film.english = Between(line, "en) ");
            film.poster = line;
        } else if (line.find("ru) ") != std::string::npos) {
            film.russian = Between(line, "ru) ");
        } else {
            film.frames.push_back(line);
        }
    }
    return films;
}

// Paints the JPEG scaled to `height` at (x, y); answers its width, 0 if it cannot be read.
int Thumb(cairo_t* cr, const fs::path& file, double x, double y, double height) {
    const std::string bytes = ReadWhole(file);
    const catalogue::Surface image =
        catalogue::DecodeJpeg(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (!image)
        return 0;
    // Only the height decides the scale, and the width follows. A 1280 by 720 frame at height 104
    // comes out 185 wide.
    const double scale = height / cairo_image_surface_get_height(image.get());
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, image.get(), 0, 0);
    // The filter belongs to the current source pattern, so it has to be set after the image
    // becomes the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    return static_cast<int>(cairo_image_surface_get_width(image.get()) * scale + 0.5);
}

}  // namespace

// Returns 2 for wrong arguments, 1 when the catalogue or font cannot be used or a sheet cannot be
// written, and 0 on success.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FILMS_FOLDER OUTPUT_FOLDER FONT\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1], out = argv[2];
    const catalogue::Lettering font(argv[3]);
    const std::vector<FilmFiles> films = ReadCatalogue(root);
    if (!font.Ok() || films.empty()) {
        std::fprintf(stderr, "contact sheets: no catalogue in %s or no font %s\n", argv[1],
                     argv[3]);
        return 1;
    }
    fs::create_directories(out);
    // Clears old sheets, so a smaller catalogue leaves no stale pages behind. Every .png directly
    // in the output folder goes, whatever made it, so the folder should hold nothing else of that
    // type.
    for (const auto& entry : fs::directory_iterator(out)) {
        if (entry.path().extension() == ".png")
            fs::remove(entry.path());
    }
    const int posterWidth = kRow * 2 / 3, frameWidth = kRow * 16 / 9;
    const int width = 2 * kMargin + posterWidth + kMostFrames * (frameWidth + kGap);
    // Rounds up so that a part-filled sheet counts: 25 films need 3 sheets, the last with one film
    // and a shorter page.
    const int sheets = (static_cast<int>(films.size()) + kFilmsPerSheet - 1) / kFilmsPerSheet;
    for (int sheet = 0; sheet < sheets; ++sheet) {
        const int first = sheet * kFilmsPerSheet;
        const int count = std::min<int>(kFilmsPerSheet, static_cast<int>(films.size()) - first);
        const int height = 2 * kMargin + count * (kLabel + kRow + kGap);
        catalogue::Surface page(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
        cairo_t* cr = cairo_create(page.get());
        cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
        cairo_paint(cr);
        for (int i = 0; i < count; ++i) {
            const FilmFiles& film = films[first + i];
            const double y = kMargin + i * (kLabel + kRow + kGap);
            const std::string label = film.english + "  /  " + film.russian;
            const catalogue::Surface text =
                font.Title(label, width - 2 * kMargin, kLabel - 6, 1, 0xf0f0f0);
            // A label that could not be drawn is skipped, and the film's pictures still appear.
            if (text) {
                // The lettering's surface has a margin for its outline: centre it on the label.
                cairo_set_source_surface(
                    cr, text.get(), kMargin - 4,
                    std::round(y + kLabel / 2.0 -
                               cairo_image_surface_get_height(text.get()) / 2.0));
                cairo_paint(cr);
            }
            double x = kMargin;
            // An unreadable picture has width 0, so the next one moves left and only the gap
            // remains.
            x += Thumb(cr, OnDisk(root, film.poster), x, y + kLabel, kRow) + kGap;
            for (const auto& frame : film.frames)
                x += Thumb(cr, OnDisk(root, frame), x, y + kLabel, kRow) + kGap;
        }
        cairo_destroy(cr);
        char name[32];
        std::snprintf(name, sizeof name, "sheet-%02d.png", sheet + 1);
        // The first failed write ends the run, leaving the sheets already written in place.
        if (cairo_surface_write_to_png(page.get(), (out / name).c_str()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "contact sheets: cannot write %s\n", (out / name).c_str());
            return 1;
        }
    }
    std::printf("contact sheets: %d films on %d sheets in %s\n", static_cast<int>(films.size()),
                sheets, out.c_str());
    return 0;
}
