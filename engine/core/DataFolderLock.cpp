/*
 * Stands for the lock by one open descriptor: the flock lives as long as that descriptor does, and
 * closing it gives the lock up.
 */
#include "engine/core/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

DataFolderLock::~DataFolderLock() {
    Release();
}

bool DataFolderLock::Take(const std::filesystem::path& dataDir) {
    Release();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const auto file = dataDir / "cinecube.lock";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close, which may overwrite it.
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return !held;
    }
    fd_ = fd;
    return true;
}

void DataFolderLock::Release() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

}  // namespace engine
