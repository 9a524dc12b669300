/*
 * Writes a whole buffer to a freshly created file beside the target and renames it over the target
 * only once the bytes are written, synced and closed without error. On a failure before that, the
 * temporary is removed and the saved errno is handed back as text.
 */
#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

bool write_all(int fd, const uint8_t* p, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take fewer bytes than asked: with 10 left and 4 taken, p moves on by 4 and
        // the loop goes round for the other 6.
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Best effort: makes the rename itself survive a power cut. Failure only weakens that.
void sync_folder(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool write_file_atomically(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                           std::string& error) {
    const std::filesystem::path dir =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // Hidden, in the same folder so the rename stays on one file system.
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path temp =
        dir / ("." + file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
               std::to_string(counter.fetch_add(1)));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = write_all(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    // Saved at once, because the close and unlink below can overwrite errno.
    int err = ok ? 0 : errno;
    // A close error counts only if nothing failed earlier, so the first cause is the one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        error = std::strerror(err);
        return false;
    }
    sync_folder(dir);
    return true;
}

}  // namespace platform
