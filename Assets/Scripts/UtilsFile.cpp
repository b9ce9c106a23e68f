#include "UtilsFile.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "Constants.h"
#include "engine/core/Log.h"
#include "engine/files/PackagedFiles.h"

namespace {

constexpr const char* kListFile = "AllFiles.txt";

engine::PackagedFiles& Files() {
    return engine::Application::Current().Get<engine::PackagedFiles>();
}

bool OnAndroid() {
    return Files().CurrentPlatform() == engine::Platform::Android;
}

// The file at a catalogue path, or none for a path the file layer refuses.
std::optional<std::filesystem::path> Locate(const std::string& catalogPath) {
    return Files().Join(Constants::FILMS_PATH.Get(), catalogPath);
}

// The Android road: a blocking request for the file's address. A refused path fails like a
// request that found nothing.
engine::WebResponse Request(const std::string& catalogPath) {
    const auto file = Locate(catalogPath);
    if (!file) {
        engine::WebResponse refused;
        refused.error = "the path leaves the packaged-assets folder: " + catalogPath;
        return refused;
    }
    return Files().Get(engine::PackagedFiles::FileUrl(*file));
}

// The code point that starts at `pos` of valid UTF-8 and its length in bytes; a stray byte
// counts as one character that is not white space.
char32_t CodePointAt(std::string_view s, std::size_t pos, std::size_t& length) {
    const auto b = static_cast<unsigned char>(s[pos]);
    length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (pos + length > s.size())
        length = 1;
    if (length == 1)
        return b < 0x80 ? b : 0xFFFD;
    char32_t cp = b & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        cp = (cp << 6) | (s[pos + i] & 0x3F);
    return cp;
}

// The Unicode white space that titles and list lines may carry (blanks, tabs, line ends,
// no-break and typographic spaces).
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string Trim(std::string_view s) {
    std::size_t first = std::string_view::npos;
    std::size_t last = 0;
    for (std::size_t pos = 0, length = 0; pos < s.size(); pos += length) {
        if (IsWhiteSpace(CodePointAt(s, pos, length)))
            continue;
        if (first == std::string_view::npos)
            first = pos;
        last = pos + length;
    }
    return first == std::string_view::npos ? std::string()
                                           : std::string(s.substr(first, last - first));
}

bool IsBlank(std::string_view s) {
    for (std::size_t pos = 0, length = 0; pos < s.size(); pos += length) {
        if (!IsWhiteSpace(CodePointAt(s, pos, length)))
            return false;
    }
    return true;
}

// The mobile list is split at line feeds only, so a carriage return stays on its line.
std::vector<std::string> SplitAtLineFeeds(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return lines;
        start = end + 1;
    }
}

}  // namespace

std::vector<std::string> UtilsFile::ReadAllFiles() {
    engine::Log::Info("000 ReadAllFiles 111");
    std::vector<std::string> lines;
    if (OnAndroid()) {
        engine::Log::Info("ReadAllFiles: Platform is Android");
        const auto response = Request(kListFile);
        if (response.success) {
            lines = SplitAtLineFeeds(response.Text());
        } else {
            engine::Log::Info("ReadAllFiles: Failed to access AllFiles.txt: " + response.error);
        }
    } else {
        // Every platform other than Android reads the file system and logs this same line.
        engine::Log::Info("ReadAllFiles Platform is Windows");
        const auto file = Locate(kListFile);
        if (file && Files().Exists(*file)) {
            if (auto read = Files().ReadAllLines(*file)) {
                lines = std::move(*read);
            } else {
                engine::Log::Error("ReadAllFiles: AllFiles.txt cannot be read.");
            }
        } else {
            engine::Log::Error("ReadAllFiles: AllFiles.txt not found.");
        }
    }
    std::erase_if(lines, [](const std::string& line) { return IsBlank(line); });
    return lines;
}

std::optional<std::vector<std::uint8_t>> UtilsFile::ReadImageFile(const std::string& imagePath) {
    if (OnAndroid()) {
        auto response = Request(imagePath);
        if (response.success)
            return std::move(response.bytes);
        engine::Log::Info("ReadImageFile: Failed to access Image: " + response.error);
        return std::nullopt;
    }
    // A missing image on the desktop is answered as on Android: no bytes and a log line, and
    // the quiz decides what to show instead.
    const auto file = Locate(imagePath);
    auto bytes = file ? Files().ReadAllBytes(*file) : std::nullopt;
    if (!bytes)
        engine::Log::Error("ReadImageFile: Image cannot be read: " + imagePath);
    return bytes;
}

std::string UtilsFile::ReadTxtFile(const std::string& txtPath) {
    std::string text;
    if (OnAndroid()) {
        const auto response = Request(txtPath);
        if (response.success) {
            text = response.Text();
        } else {
            engine::Log::Info("ReadTxtFile: Failed to access title file: " + response.error);
        }
    } else {
        const auto file = Locate(txtPath);
        auto read = file && Files().Exists(*file) ? Files().ReadAllText(*file) : std::nullopt;
        if (read) {
            text = std::move(*read);
        } else {
            engine::Log::Error("ReadTxtFile: title file not found: " + txtPath);
        }
    }
    return Trim(text);
}
