#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"

namespace engine {

// The platform the application believes it runs on. Desktop builds run as Linux; tests set
// Android to drive the code paths that read packaged files through web requests.
enum class Platform { Linux, Android };

const char* PlatformName(Platform platform);

// What a finished web request reports.
struct WebResponse {
    bool success = false;
    std::vector<std::uint8_t> bytes;  // the downloaded body; empty on failure
    std::string error;                // why the request failed; empty on success

    // The body decoded as UTF-8 (see DecodeUtf8).
    std::string Text() const;
};

// The read-only folder of packaged assets (Options().filmsDir) and the ways to read from it:
// the file system, and a blocking web request for "file://" addresses as the mobile build
// uses. Relative paths may separate their parts with "\" or "/"; a path that would leave the
// folder it is joined to is refused.
class PackagedFiles : public Module {
public:
    explicit PackagedFiles(Application& app);

    // The packaged-assets folder, as the application's options give it.
    const std::filesystem::path& Folder() const;

    Platform CurrentPlatform() const { return platform_; }
    void SetPlatform(Platform platform) { platform_ = platform; }

    // `folder` joined with `relative`, whose "\" separators become "/". Refuses, with an error
    // log line, a relative part that is absolute, starts at a root or a drive ("C:"), or has
    // a ".." part: none then, which callers treat as a failed read.
    std::optional<std::filesystem::path> Join(const std::filesystem::path& folder,
                                              std::string_view relative) const;

    // True for an existing regular file.
    bool Exists(const std::filesystem::path& file) const;
    // Every line of a text file; a line ends at CR, LF or CRLF, and a final line end adds no
    // empty line. None when the file cannot be read.
    std::optional<std::vector<std::string>> ReadAllLines(const std::filesystem::path& file) const;
    std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::filesystem::path& file) const;
    // The whole file decoded as UTF-8. None when the file cannot be read.
    std::optional<std::string> ReadAllText(const std::filesystem::path& file) const;

    // The "file://" address of a file, with bytes outside the unreserved set percent-encoded.
    static std::string FileUrl(const std::filesystem::path& file);
    // A GET request, waited for until it completes. Serves "file://" addresses (an empty host
    // or "localhost"); any other scheme fails with an error text.
    WebResponse Get(std::string_view url) const;

private:
    Application& app_;
    Platform platform_ = Platform::Linux;
};

// Text decoded as UTF-8: a leading byte-order mark is dropped and every malformed sequence
// becomes U+FFFD, so what comes out is always valid UTF-8.
std::string DecodeUtf8(std::string_view bytes);

// Splits text at CR, LF and CRLF; a final line end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace engine
