#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Reads the packaged film catalogue: the list file, images and Russian title files. On Android
// every read is a blocking web request; elsewhere the file system is read directly. Paths are
// catalogue paths ("\" between parts) relative to Constants::FILMS_PATH; one that would leave
// that folder is refused by the file layer and reads as a failed read.
class UtilsFile {
public:
    // The list file's lines in file order, without those that are empty or white space only;
    // an empty list when the list cannot be read.
    static std::vector<std::string> ReadAllFiles();
    // The image's bytes; none when it cannot be read (logged), on every platform.
    static std::optional<std::vector<std::uint8_t>> ReadImageFile(const std::string& imagePath);
    // The text file's content trimmed of white space at both ends; empty when it cannot be read.
    static std::string ReadTxtFile(const std::string& txtPath);
};
