/*
 * Opens a file in the folder, checks it and takes a non-blocking flock on it; fd_ is set only once
 * all three have succeeded, and a failure leaves its reason in problem_ instead. Closing the
 * descriptor is what releases the lock, so a move hands the descriptor over and leaves -1 behind.
 * The file itself stays on disk.
 */
#include "engine/platform/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const auto file = folder / fileName;
    // Never through a link, and never waiting on a pipe planted at the name.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem_ = "cannot lock the data folder " + folder.string() + " (" + file.filename().string() + ": " +
                   std::strerror(errno) + ")";
        return;
    }
    struct stat st {};
    // Checked on the open descriptor, so the file examined is the very one that gets locked.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        problem_ = "cannot lock the data folder " + folder.string() + " (" + file.filename().string() +
                   " is not a regular file)";
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may change errno.
        const int err = errno;
        ::close(fd);
        problem_ = err == EWOULDBLOCK ? std::string(inUse) + folder.string()
                                      : "cannot lock the data folder " + folder.string() + ": " + std::strerror(err);
        return;
    }
    fd_ = fd;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), problem_(std::move(other.problem_)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        // Assigning over a held lock releases it first; without the self check, this would close
        // the descriptor being kept.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        problem_ = std::move(other.problem_);
    }
    return *this;
}

}  // namespace engine
