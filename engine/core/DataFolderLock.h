#pragma once

#include <filesystem>

namespace engine {

// Keeps a second copy of the game off a data folder while the first runs: the stores assume
// one process (each copy would keep its own rank index, for one). The lock is an flock on
// "cinecube.lock" in the folder, which the system drops when the process ends in any way.
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock of `dataDir`, making the folder when missing. Answers false only when
    // another process holds it; a folder that cannot hold a lock file does not stop the game
    // (its stores then report their own trouble).
    bool Take(const std::filesystem::path& dataDir);
    void Release();

private:
    int fd_ = -1;
};

}  // namespace engine
