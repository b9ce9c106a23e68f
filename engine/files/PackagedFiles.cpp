#include "engine/files/PackagedFiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "engine/core/Hex.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Why a file cannot be read, in words fit for an error text.
std::string ReadProblem(const std::filesystem::path& file) {
    // Looks at the file again after a read has failed; the error code overload keeps a failing
    // lookup from throwing.
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status))
        return "no such file: " + file.string();
    if (std::filesystem::is_directory(status))
        return "is a folder, not a file: " + file.string();
    return "cannot be read: " + file.string();
}

// Reads the whole file unchanged. An empty file gives an empty string; nullopt means it could not
// be read.
std::optional<std::string> ReadRaw(const std::filesystem::path& file) {
    std::error_code ec;
    // Opening a folder as a stream can succeed on Linux, so folders are ruled out first.
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    // The stream was opened at its end, so this position is the size; the read below must first go
    // back to 0.
    const std::streamoff size = in.tellg();
    if (size < 0)
        return std::nullopt;
    std::string data(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    // Also fails when the file has shrunk since its size was taken, so no partly filled data is
    // returned.
    if (!in.read(data.data(), size))
        return std::nullopt;
    return data;
}

std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must exist: in "%4" the index 0 + 2 reaches the size 2 and the text is
        // refused, while "%41" passes.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int hi = HexDigitValue(text[i + 1]);
        const int lo = HexDigitValue(text[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // "%20" gives 2 * 16 + 0 = 32, a space. A decoded '%' is not looked at again, so "%2541"
        // becomes "%41".
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

WebResponse Failure(std::string error) {
    WebResponse r;
    r.error = std::move(error);
    return r;
}

// Length of the valid UTF-8 sequence at the start of `s`, or 0 when it is malformed.
std::size_t Utf8SequenceLength(std::string_view s) {
    // The caller must pass at least one byte.
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80)
        return 1;
    std::size_t len;
    unsigned lowest, highest;
    // C0 and C1 could only start overlong forms, so they fall through to the malformed case, as do
    // stray continuation bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, lowest = 0x80, highest = 0xBF;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        lowest = b0 == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        highest = b0 == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        lowest = b0 == 0xF0 ? 0x90 : 0x80;
        highest = b0 == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (s.size() < len)
        return 0;
    // Only the second byte has limits that depend on the first; later ones take the full 80 to BF
    // range.
    const auto b1 = static_cast<unsigned char>(s[1]);
    if (b1 < lowest || b1 > highest)
        return 0;
    for (std::size_t i = 2; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80 || b > 0xBF)
            return 0;
    }
    return len;
}

// Whether `path`, with every link in it followed, still lies inside `folder`: a link inside the
// folder may point anywhere. Parts that do not exist yet resolve as written.
bool ResolvesInside(const std::filesystem::path& folder, const std::filesystem::path& path) {
    std::error_code ec;
    auto root = std::filesystem::weakly_canonical(folder, ec);
    if (ec)
        return false;
    const auto real = std::filesystem::weakly_canonical(path, ec);
    if (ec)
        return false;
    // A trailing slash leaves an empty last part, which would match no part of the real path and
    // refuse everything in the folder.
    if (root.filename().empty())
        root = root.parent_path();
    // Compares whole path parts, not characters: "/data/films2/a" is not inside "/data/films". The
    // folder itself counts as inside.
    return std::mismatch(root.begin(), root.end(), real.begin(), real.end()).first == root.end();
}

}  // namespace

const char* PlatformName(Platform platform) {
    switch (platform) {
        case Platform::Linux:
            return "Linux";
        case Platform::Android:
            return "Android";
    }
    return "Unknown";
}

std::string WebResponse::Text() const {
    // Decoded anew on each call; the stored bytes keep any byte order mark and malformed parts.
    return DecodeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

PackagedFiles::PackagedFiles(Application& app) : app_(app) {}

const std::filesystem::path& PackagedFiles::Folder() const {
    return app_.Options().filmsDir;
}

// Gives the path of `relative` below `folder`, or logs an error and gives nullopt. The target need
// not exist, and an empty name gives the folder itself.
std::optional<std::filesystem::path> PackagedFiles::Join(const std::filesystem::path& folder,
                                                         std::string_view relative) const {
    std::string mapped(relative);
    // Done before the checks, so that "..\a" is seen as a parent step too.
    std::replace(mapped.begin(), mapped.end(), '\\', '/');
    const bool rooted = !mapped.empty() && mapped.front() == '/';
    // Joining a path that has its own root or drive can replace the folder instead of extending
    // it.
    const bool drive = mapped.size() >= 2 && mapped[1] == ':' &&
                       std::isalpha(static_cast<unsigned char>(mapped[0]));
    bool parent = false;
    // Tests each part between slashes, so "a/../b" is refused but "a..b" is not. The <= lets the
    // empty part after a final slash end the loop normally.
    for (std::size_t start = 0; start <= mapped.size();) {
        const std::size_t end = std::min(mapped.find('/', start), mapped.size());
        if (std::string_view(mapped).substr(start, end - start) == "..")
            parent = true;
        start = end + 1;
    }
    // System calls end a path at a NUL, so the name opened would differ from the one checked.
    const bool nul = mapped.find('\0') != std::string::npos;
    // The textual checks come first, so the disk is consulted only for names that pass them.
    if (rooted || drive || parent || nul || !ResolvesInside(folder, folder / mapped)) {
        Log::Error("PackagedFiles: refused the path \"" + std::string(relative) +
                   "\", which would leave the folder " + folder.string());
        return std::nullopt;
    }
    return folder / mapped;
}

bool PackagedFiles::Exists(const std::filesystem::path& file) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

std::optional<std::vector<std::string>> PackagedFiles::ReadAllLines(
    const std::filesystem::path& file) const {
    auto text = ReadAllText(file);
    if (!text)
        return std::nullopt;
    return SplitLines(*text);
}

std::optional<std::vector<std::uint8_t>> PackagedFiles::ReadAllBytes(
    const std::filesystem::path& file) const {
    auto raw = ReadRaw(file);
    if (!raw)
        return std::nullopt;
    return std::vector<std::uint8_t>(raw->begin(), raw->end());
}

std::optional<std::string> PackagedFiles::ReadAllText(const std::filesystem::path& file) const {
    auto raw = ReadRaw(file);
    if (!raw)
        return std::nullopt;
    return DecodeUtf8(*raw);
}

std::string PackagedFiles::FileUrl(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(file, ec);
    // Falls back to the path as given when it cannot be made absolute.
    const std::string path = (ec ? file : absolute).string();
    std::string url = "file://";
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            url += ch;
        } else {
            url += '%';
            // The high four bits come first: a space, 0x20, gives "20".
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

WebResponse PackagedFiles::Get(std::string_view url) const {
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos) {
        return Failure("not an address with a scheme: " + std::string(url));
    }
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "file") {
        return Failure("unsupported scheme \"" + scheme + "\": only file:// addresses are served");
    }
    const std::string_view rest = url.substr(colon + 3);
    const std::size_t slash = rest.find('/');
    const std::string_view host = rest.substr(0, std::min(slash, rest.size()));
    if (!host.empty() && host != "localhost") {
        return Failure("file addresses on another host are not served: " + std::string(url));
    }
    if (slash == std::string_view::npos)
        return Failure("no path in " + std::string(url));
    auto path = PercentDecode(rest.substr(slash));
    if (!path)
        return Failure("malformed percent escape in " + std::string(url));
    auto raw = ReadRaw(*path);
    if (!raw)
        return Failure(ReadProblem(*path));
    WebResponse ok;
    ok.success = true;
    ok.bytes.assign(raw->begin(), raw->end());
    return ok;
}

// Gives valid UTF-8 for any input: a leading byte order mark is dropped and each malformed byte
// becomes U+FFFD.
std::string DecodeUtf8(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    std::string out;
    out.reserve(bytes.size());
    // Valid runs are copied whole; only malformed bytes are replaced one by one.
    std::size_t run = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t len = Utf8SequenceLength(bytes.substr(pos));
        if (len != 0) {
            pos += len;
            continue;
        }
        // For "a", FF, "b" this writes "a" and the replacement, then restarts the run at 2; the
        // last append adds "b".
        out.append(bytes.substr(run, pos - run)).append("\xEF\xBF\xBD");
        run = ++pos;
    }
    return out.append(bytes.substr(run));
}

// Ends a line at CR, LF or CRLF. "a\r\n\nb" gives "a", "" and "b"; a final line end adds no empty
// line, and empty text gives no lines.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        // Skips the LF of a pair, which would otherwise add an empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

}  // namespace engine
