// The data directory's instance lock.
#include "app/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceLock::InstanceLock(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path path = dir / FileName;
    // The lock file is never written; a link in its place is not followed.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        message_ = "cannot open the lock file " + path.string() + ": " + std::strerror(errno);
        return;
    }
    // An advisory lock on the open file: released by the system when the process ends, however
    // it ends, so a crash never leaves the folder locked.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        message_ = error == EWOULDBLOCK
                       ? "another game is already running with the data directory " + dir.string() +
                             "; close it first"
                       : "cannot lock " + path.string() + ": " + std::strerror(error);
        return;
    }
    fd_ = fd;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}
