#pragma once

#include <string>

// Constants shared by the game's classes.
class Constants {
public:
    // A folder path read from the file layer the first time it is used in a process and
    // never changed after; reads like a const std::string.
    class FolderPath {
    public:
        const std::string& Get() const;
        operator const std::string&() const { return Get(); }
    };

    // The read-only packaged-assets folder that holds the film catalogue.
    static const FolderPath FILMS_PATH;
};
