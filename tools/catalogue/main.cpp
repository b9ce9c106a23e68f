// Writes the sample film catalogue: "AllFiles.txt" and, per invented film, a folder with its
// English and Russian posters, the Russian title file and two to four frames. The output is
// the same on every run; files whose content is already right are left untouched, and files
// the catalogue no longer has are removed.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Artwork.h"
#include "FilmTable.h"
#include "Jpeg.h"
#include "Lettering.h"

namespace fs = std::filesystem;
using catalogue::Film;

namespace {

constexpr const char* kStamp = ".generated";
constexpr int kPopularFilms = 48;  // films whose first frame is a popular one
// Flat colours and clean edges keep well at this quality; higher mostly adds bytes.
constexpr int kJpegQuality = 80;

// One file of the catalogue: where it goes and how to make its bytes.
struct Item {
    std::string catalogPath;  // "\" between parts, as listed
    const Film* film;
    int frame;                 // 1-based frame number, or 0 for a poster
    catalogue::Surface title;  // the poster's lettering
    std::vector<std::uint8_t> bytes;
};

std::string FramePath(const Film& film, int frame) {
    std::string name = "frame " + std::to_string(frame);
    if (frame == 1 && film.number <= kPopularFilms)
        name += " [level_1]";
    return film.folder + "\\" + name + ".jpg";
}

std::string PosterPath(const Film& film, const std::string& code, const std::string& title) {
    return film.folder + "\\" + code + ") " + title + ".jpg";
}

fs::path OnDisk(const fs::path& root, std::string catalogPath) {
    std::replace(catalogPath.begin(), catalogPath.end(), '\\', '/');
    return root / catalogPath;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The promises the game relies on; a violation stops the build with the reason.
bool Validate(const std::vector<Film>& films, const std::vector<std::string>& lines) {
    bool ok = true;
    auto fail = [&ok](const std::string& why) {
        std::fprintf(stderr, "catalogue: %s\n", why.c_str());
        ok = false;
    };
    for (const auto& a : films) {
        for (const auto* text : {&a.english, &a.russian, &a.folder}) {
            for (const char* marker : {"en)", "ru)", "[level_1]", "\\", "/", ".jpg", ".txt"}) {
                if (Contains(*text, marker))
                    fail("\"" + *text + "\" contains " + marker);
            }
        }
        for (const auto& b : films) {
            if (&a == &b)
                continue;
            if (Contains(a.english, b.english))
                fail(a.english + " contains " + b.english);
            if (Contains(a.russian, b.russian))
                fail(a.russian + " contains " + b.russian);
        }
        for (const auto& line : lines) {
            if (Contains(line, a.folder) && line.rfind(a.folder + "\\", 0) != 0) {
                fail("the folder name " + a.folder + " occurs in " + line);
            }
        }
    }
    for (const auto& a : lines) {
        for (const auto& b : lines) {
            if (&a != &b && Contains(b, a))
                fail(b + " contains " + a);
        }
    }
    return ok;
}

std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the file unless it already holds exactly these bytes; answers whether it wrote.
bool WriteIfChanged(const fs::path& file, const std::string& bytes) {
    std::error_code ec;
    if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == bytes.size() &&
        ReadWhole(file) == bytes) {
        return false;
    }
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "catalogue: cannot write %s\n", file.string().c_str());
        std::exit(1);
    }
    return true;
}

void Paint(Item& item) {
    const catalogue::Surface picture = item.frame > 0
                                           ? catalogue::PaintFrame(*item.film, item.frame)
                                           : catalogue::PaintPoster(*item.film, item.title.get());
    item.bytes = catalogue::EncodeJpeg(picture.get(), kJpegQuality);
}

// Paints every image on all cores; each image depends only on its own item.
void PaintAll(std::vector<Item>& items) {
    std::atomic<std::size_t> next{0};
    const unsigned workers = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            for (std::size_t i = next++; i < items.size(); i = next++)
                Paint(items[i]);
        });
    }
    for (auto& t : threads)
        t.join();
}

// Removes files under `root` that the catalogue does not have, and folders left empty.
void RemoveStale(const fs::path& root, const std::set<fs::path>& keep) {
    std::vector<fs::path> stale, folders;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_directory()) {
            folders.push_back(entry.path());
        } else if (!keep.count(entry.path())) {
            stale.push_back(entry.path());
        }
    }
    for (const auto& file : stale)
        fs::remove(file);
    std::sort(folders.rbegin(), folders.rend());
    for (const auto& folder : folders) {
        std::error_code ec;
        if (fs::is_empty(folder, ec))
            fs::remove(folder, ec);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER FONT [FONT...]\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    std::string fontFile;
    for (int i = 2; i < argc && fontFile.empty(); ++i) {
        if (fs::exists(argv[i]))
            fontFile = argv[i];
    }
    if (fontFile.empty()) {
        std::fprintf(stderr,
                     "catalogue: none of the given fonts exists (install fonts-dejavu-core)\n");
        return 1;
    }
    const catalogue::Lettering font(fontFile);
    if (!font.Ok()) {
        std::fprintf(stderr, "catalogue: the font %s cannot be opened\n", fontFile.c_str());
        return 1;
    }

    const std::vector<Film> films = catalogue::SampleFilms();
    std::vector<Item> items;
    std::map<fs::path, std::string> titleFiles;
    std::vector<std::string> lines;
    for (const auto& film : films) {
        for (const auto& [code, title] : {std::pair{"en", film.english}, {"ru", film.russian}}) {
            Item poster{PosterPath(film, code, title),
                        &film,
                        0,
                        font.Title(title, catalogue::kPosterWidth - 70, 200, 3, 0xfff6e2),
                        {}};
            lines.push_back(poster.catalogPath);
            items.push_back(std::move(poster));
        }
        // The Russian title file sits beside its poster and is found by name, not listed.
        std::string titleFile = PosterPath(film, "ru", film.russian);
        titleFile.replace(titleFile.size() - 4, 4, ".txt");
        titleFiles[OnDisk(root, titleFile)] = film.russian + "\n";
        for (int frame = 1; frame <= film.frames; ++frame) {
            lines.push_back(FramePath(film, frame));
            items.push_back({FramePath(film, frame), &film, frame, {}, {}});
        }
    }
    if (!Validate(films, lines))
        return 1;

    PaintAll(items);
    int written = 0;
    std::set<fs::path> keep{root / "AllFiles.txt", root / kStamp};
    for (const auto& item : items) {
        if (item.bytes.empty()) {
            std::fprintf(stderr, "catalogue: %s could not be encoded\n", item.catalogPath.c_str());
            return 1;
        }
        const fs::path file = OnDisk(root, item.catalogPath);
        keep.insert(file);
        written += WriteIfChanged(file, std::string(item.bytes.begin(), item.bytes.end()));
    }
    for (const auto& [file, text] : titleFiles) {
        keep.insert(file);
        written += WriteIfChanged(file, text);
    }
    std::string list;
    for (const auto& line : lines)
        list += line + "\n";  // a line feed alone ends every line
    written += WriteIfChanged(root / "AllFiles.txt", list);
    RemoveStale(root, keep);
    std::ofstream(root / kStamp, std::ios::trunc)
        << films.size() << " films, " << lines.size() << " listed files\n";
    std::printf("catalogue: %zu films, %zu listed files in %s (%d written)\n", films.size(),
                lines.size(), root.string().c_str(), written);
    return 0;
}
