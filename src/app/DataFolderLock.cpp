#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace app {

namespace {
// The holder's process id, read from the lock file for the message; 0 when unknown.
long holder_pid(int fd) {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    char* end = nullptr;
    errno = 0;
    const long pid = std::strtol(text, &end, 10);
    return errno == 0 && end != text && pid > 0 ? pid : 0;
}
}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    // Close-on-exec: a program the game starts (a browser for a URL) must not inherit the lock.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error_ = "cannot use the data folder '" + folder.string() + "': cannot open " +
                 file.string() + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        busy_ = why == EWOULDBLOCK;
        if (busy_) {
            const long pid = holder_pid(fd);
            error_ = "the data folder '" + folder.string() +
                     "' is in use by another running mechashift" +
                     (pid ? " (process " + std::to_string(pid) + ")" : std::string()) +
                     "; close it first or give another --data-dir";
        } else {
            error_ = "cannot lock the data folder '" + folder.string() + "': " + std::strerror(why);
        }
        ::close(fd);
        return;
    }
    // Only for the message a second program prints; the lock itself is the flock.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
        (void)written;  // a missing pid only makes the other program's message shorter
    }
    fd_ = fd;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the flock
}

}  // namespace app
